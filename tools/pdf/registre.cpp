#include "registre.h"

#include "note.h"

namespace quorix::pdf {

void enregistrer(engine::Registry& registry) {
    // The calculation note of any calculator: its view hands over the state on screen.
    registry.add({"calc-note", "calc-note", "note de calcul PDF d'un calculateur (hypothèses, étapes, résultat)",
                  [](const engine::Call& call) {
                      const note::Demande demande = note::lireDemande(call.args);
                      engine::Result r;
                      r.value = {{"empreinte", note::empreinte(demande)}, {"fichier", note::nomFichier(demande)}};
                      r.files.push_back({note::nomFichier(demande), "application/pdf", note::composerNote(demande)});
                      return r;
                  }});
}

}  // namespace quorix::pdf
