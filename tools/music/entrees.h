// What the entries of the music tools share: the readers of their common arguments (a
// notation, a pitch class, a reference pitch, a choice among a table's identifiers) and
// the JSON of a written note. Each tool's own JSON shape is in its folder's entry.cpp.
//
// Every reader names the argument it refuses with the value `champ`.
#pragma once

#include "engine.h"
#include "musique.h"

namespace quorix::music {

// "fr" or "int" (absent: `defaut`); anything else gives "argument".
Notation lireNotation(const engine::Json& args, const char* cle, Notation defaut = Notation::fr);
// A whole number from min to max (absent: `defaut`); anything else gives "argument".
int lireEntier(const engine::Json& args, const char* cle, int min, int max, int defaut);
// The reference pitch in hertz, 415 to 466 (absent: 440); out of range gives
// "diapasonHorsPlage" with values champ, min and max.
double lireDiapason(const engine::Json& args, const char* cle = "diapason");

// A note as the pages read it: {lettre, alteration, pc, nom}, the name in `notation`.
engine::Json noteJson(const NoteEcrite& n, Notation notation);
// A list of notes, and their names alone.
engine::Json notesJson(const std::vector<NoteEcrite>& notes, Notation notation);
engine::Json nomsJson(const std::vector<NoteEcrite>& notes, Notation notation);

}  // namespace quorix::music
