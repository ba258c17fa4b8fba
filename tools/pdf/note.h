// The calculation note: the state of a calculator turned into a paginated A4 document that
// can be handed to a client, an insurer or a court.
//
// In order: the assumptions (values the user entered apart from the tool's proposals left
// unchanged), every step written out, the result, the rule actually applied (or the statement
// that none governs the calculation), the tool's caution, the scope of the document, a content
// fingerprint and a signature block; a footer on every page.
//
// Only the frame is translated (fr, en, es, pt, de, ar). Labels and steps come from the calling
// tool unchanged. A note whose text fits WinAnsi once normalised is written with the standard
// fonts (the smallest file); otherwise, and always for the Arabic frame, the shipped fonts are
// embedded as subsets, Arabic is shaped, and an Arabic note is laid out right to left. Without
// the shipped fonts the note falls back to the standard fonts and prints "?" for what they lack.
#pragma once

#include "incorporation.h"
#include "objets.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quorix::pdf::note {

struct Hypothese {
    std::string libelle;
    std::string valeur;  // printed as given, never reformatted
    std::string unite;
    bool saisie = true;  // false: the tool's proposal, left unchanged by the user
};

struct Etape {
    std::string libelle;
    std::string expression;  // the calculation written out in words and numbers
    std::string resultat;
    std::string unite;
};

struct Resultat {
    std::string libelle;
    std::string valeur;
    std::string unite;
};

struct Demande {
    std::string outil;  // the tool's name as its page shows it
    std::string objet;  // one sentence: what the note establishes
    std::vector<Hypothese> hypotheses;
    std::vector<Etape> etapes;
    Resultat resultat;
    std::optional<std::string> reference;  // only when the tool really applies that rule
    std::optional<std::string> prudence;   // the tool's caution, word for word
    std::optional<std::string> etabliPar;
    std::string locale = "fr";
    // The frame's language when it is not the locale's: "en" on an Arabic page gives the
    // English frame with the notice that says so.
    std::optional<std::string> cadre;
    int annee = 1970, mois = 1, jour = 1;  // the user's local date of issue
};

// Reads a request from the pages' JSON shape ({outil, objet, hypotheses: [{libelle, valeur,
// unite, saisie}], etapes: [{libelle, expression, resultat, unite}], resultat, reference,
// prudence, etabliPar, locale, cadre, date: "YYYY-MM-DD"}). Numbers are accepted where texts are
// expected and written as JSON writes them. Throws engine::EngineError("argument", …) when a
// required field is missing or of the wrong kind.
Demande lireDemande(const nlohmann::json& args);

// What a WinAnsi font can print: thin and narrow spaces become no-break spaces, dashes and the
// minus sign "-", a few mathematical signs words or ASCII, invisible controls removed.
std::string normaliser(const std::string& text);

// The same normalisation for a note written with the shipped fonts: only the invisible controls
// go and thin spaces become no-break spaces; π, ≤ and the like stay as they are.
std::string normaliserUnicode(const std::string& text);

// The characters of the request that the note's fonts cannot print, even normalised, each
// once, in order of appearance: they would come out as "?" (or an empty box), so the page
// names them before the user relies on the document. Without `polices`, everything outside
// WinAnsi (Greek letters, arrows, other scripts); with them, only what no shipped font draws.
std::vector<std::string> caracteresNonImprimables(const Demande& demande, const PolicesLivrees* polices = nullptr);

// True when the note needs the shipped fonts: its text leaves WinAnsi even normalised, or its
// frame is Arabic.
bool besoinPolices(const Demande& demande);

// 16 upper-case hex digits: the first 8 bytes of the SHA-256 of the canonical JSON of the
// content (tool, subject, assumptions, steps, result, reference). The date is not part of it.
// It reveals an accidental change; anyone can recompute it, so it proves nothing about who
// wrote the note or whether it was altered on purpose.
std::string empreinte(const Demande& demande);

// "note-de-calcul-<slug>-<YYYYMMDD>.pdf", the slug made from the tool's name (accents
// dropped, lower case, runs of other characters as "-", at most 40 characters; "note").
std::string nomFichier(const Demande& demande);

// The document. `clock`-free: the date is the request's; the file identifier is random
// unless `id` (hex) is given. `polices`: the shipped fonts, used when `besoinPolices`.
Bytes composerNote(const Demande& demande, const std::string& id = "", const PolicesLivrees* polices = nullptr);

}  // namespace quorix::pdf::note
