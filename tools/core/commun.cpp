/*
 * Registers a single `format` entry that chooses a formatter from the text in `type` and answers
 * with the resulting text alone. Locale, currency and digit counts have defaults; an unknown type,
 * an invalid currency code or a month out of range is refused with the name of the field at fault.
 */
#include "commun.h"

#include "format.h"

namespace quorix::engine {

void enregistrerCommun(Registry& registry) {
    registry.add({"format", "", "Mise en forme locale : {type, valeur, locale, …} → {texte}", [](const Call& c) {
        const std::string type = text(c.args, "type"), locale = text(c.args, "locale", "fr-FR");
        std::string texte;
        // The order of the branches matters: the currency code is checked first, so only a valid
        // one reaches the formatting branch for `monnaie`.
        if (type == "nombre") texte = core::formatNombre(number(c.args, "valeur"), locale, int(number(c.args, "min", 0)), int(number(c.args, "max", 2)));
        else if (type == "monnaie" && !core::deviseValide(text(c.args, "devise", "EUR")))
            throw EngineError("argument", "Code de devise attendu (trois lettres, par exemple EUR).", {{"champ", "devise"}});
        else if (type == "monnaie") texte = core::formatMonnaie(number(c.args, "valeur"), text(c.args, "devise", "EUR"), locale);
        else if (type == "pourcentage") texte = core::formatPourcentage(number(c.args, "valeur"), locale, int(number(c.args, "decimales", 0)));
        else if (type == "date") texte = core::formatDateLongue(int(number(c.args, "annee")), int(number(c.args, "mois")), int(number(c.args, "jour")), locale);
        else if (type == "mois") {
            const int m = int(number(c.args, "mois"));
            // Checked after the conversion to int, so 12.5 counts as 12.
            if (m < 1 || m > 12) throw EngineError("argument", "Mois attendu entre 1 et 12.", {{"champ", "mois"}});
            texte = core::nomMois(m, locale);
        } else {
            throw EngineError("argument", "Type de mise en forme inconnu : " + type + ".", {{"champ", "type"}});
        }
        return Result{{{"texte", texte}}, {}};
    }});
}

}  // namespace quorix::engine
