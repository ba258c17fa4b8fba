#include "engine.h"

#include <engine.h>  // tools/core's, beside this folder's "engine.h"

#include "calendrier.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quorix::everyday::mecanismes {

using engine::EngineError;

std::string echapperTexteIcs(const std::string& t) {
    std::string s;
    s.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\\' || c == ';' || c == ',') {
            s += '\\';
            s += c;
        } else if (c == '\r') {
            s += "\\n";
            if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            s += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            // Other control characters are not allowed in a content line: dropped.
        } else {
            s += c;
        }
    }
    return s;
}

std::string plierLigneIcs(const std::string& ligne) {
    std::string s;
    std::size_t p = 0;
    std::size_t max = 75;
    do {
        std::size_t fin = std::min(ligne.size(), p + max);
        // Never cut inside a UTF-8 sequence: back off over continuation bytes.
        while (fin < ligne.size() && fin > p && (static_cast<unsigned char>(ligne[fin]) & 0xC0) == 0x80) --fin;
        if (p > 0) s += ' ';
        s.append(ligne, p, fin - p);
        s += "\r\n";
        p = fin;
        max = 74;
    } while (p < ligne.size());
    return s;
}

std::string nomFichierIcs(const std::string& titre) {
    std::string s;
    bool tiret = false;
    for (const char c0 : titre) {
        char c = c0;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            if (tiret && !s.empty()) s += '-';
            tiret = false;
            s += c;
        } else {
            tiret = true;
        }
    }
    return (s.empty() ? std::string("evenement") : s) + ".ics";
}

std::string uuidAleatoire(const SourceAleatoire& source) {
    unsigned char o[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t v = source();
        for (int k = 0; k < 4; ++k) o[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    o[6] = static_cast<unsigned char>((o[6] & 0x0F) | 0x40);
    o[8] = static_cast<unsigned char>((o[8] & 0x3F) | 0x80);
    char b[40];
    std::snprintf(b, sizeof b, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", o[0], o[1], o[2], o[3],
                  o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], o[12], o[13], o[14], o[15]);
    return b;
}

namespace {
std::string formatUtc(std::int64_t secondes) {
    const std::int64_t jours = (secondes >= 0 ? secondes : secondes - 86399) / 86400;
    const std::int64_t reste = secondes - jours * 86400;
    const Date d = dateDuJour(jours);
    char b[32];
    std::snprintf(b, sizeof b, "%04d%02d%02dT%02d%02d%02dZ", d.annee, d.mois, d.jour, static_cast<int>(reste / 3600),
                  static_cast<int>(reste / 60 % 60), static_cast<int>(reste % 60));
    return b;
}

std::string ligne(const std::string& nom, const std::string& valeur) { return plierLigneIcs(nom + ":" + valeur); }

// A URI is not TEXT: no backslash escaping. Spaces are percent-encoded and a line break
// or other control character is refused, so a link can never start a property of its own.
std::string lienSur(const std::string& lien) {
    std::string s;
    for (const char c : lien) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw EngineError("lienInvalide", "Le lien ne doit contenir ni retour à la ligne ni caractère de contrôle.");
        if (c == ' ') s += "%20";
        else s += c;
    }
    return s;
}
}  // namespace

std::string horodatageMaintenant() {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return formatUtc(static_cast<std::int64_t>(s));
}

std::string genererIcs(const EvenementIcs& e) {
    const std::string titre = sansEspaces(e.titre);
    if (titre.empty()) throw EngineError("titreManquant", "Donnez un titre à l’événement.");
    if (sansEspaces(e.debut).empty() || sansEspaces(e.fin).empty())
        throw EngineError("datesManquantes", "Indiquez une date de début et une date de fin.");
    static const std::vector<int> rappels = {0, 10, 15, 30, 60, 1440};
    if (std::find(rappels.begin(), rappels.end(), e.rappel) == rappels.end())
        throw EngineError("argument", "Rappel inconnu.", {{"champ", "rappel"}});
    static const std::vector<std::pair<std::string, std::string>> frequences = {
        {"quotidienne", "DAILY"}, {"hebdomadaire", "WEEKLY"}, {"mensuelle", "MONTHLY"}, {"annuelle", "YEARLY"}};
    std::string frequence;
    if (e.repetition != "aucune") {
        for (const auto& [k, v] : frequences)
            if (k == e.repetition) frequence = v;
        if (frequence.empty()) throw EngineError("argument", "Répétition inconnue.", {{"champ", "repetition"}});
        if (e.occurrences < 1 || e.occurrences > 999)
            throw EngineError("occurrences", "Le nombre de répétitions doit être compris entre 1 et 999.");
    }
    std::string statut;
    if (e.statut == "confirme") statut = "CONFIRMED";
    else if (e.statut == "provisoire") statut = "TENTATIVE";
    else if (e.statut == "annule") statut = "CANCELLED";
    else throw EngineError("argument", "Statut inconnu.", {{"champ", "statut"}});
    if (std::abs(e.decalageDebut) > 18 * 60 || std::abs(e.decalageFin) > 18 * 60)
        throw EngineError("argument", "Décalage horaire invalide.", {{"champ", "decalage"}});
    const std::string lien = lienSur(sansEspaces(e.lien));

    std::string s;
    for (const char* l : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Quorix//Generateur ICS//FR", "CALSCALE:GREGORIAN",
                          "METHOD:PUBLISH", "BEGIN:VEVENT"})
        s += plierLigneIcs(l);
    s += ligne("UID", e.uid);
    s += ligne("DTSTAMP", e.horodatage);
    if (e.journee) {
        const Moment a = lireMoment(e.debut, false), b = lireMoment(e.fin, false);
        const auto na = jourNumero(a.date), nb = jourNumero(b.date);
        if (nb < na) throw EngineError("finAvantDebut", "La fin doit être postérieure au début.");
        std::string da = ecrireDate(a.date), db = ecrireDate(dateDuJour(nb + 1));
        da.erase(std::remove(da.begin(), da.end(), '-'), da.end());
        db.erase(std::remove(db.begin(), db.end(), '-'), db.end());
        s += ligne("DTSTART;VALUE=DATE", da);
        s += ligne("DTEND;VALUE=DATE", db);  // exclusive: the day after the last one
    } else {
        const Moment a = lireMoment(e.debut, true), b = lireMoment(e.fin, true);
        const std::int64_t ta = (jourNumero(a.date) * 1440 + a.minutes - e.decalageDebut) * 60;
        const std::int64_t tb = (jourNumero(b.date) * 1440 + b.minutes - e.decalageFin) * 60;
        if (tb <= ta) throw EngineError("finAvantDebut", "La fin doit être postérieure au début.");
        s += ligne("DTSTART", formatUtc(ta));
        s += ligne("DTEND", formatUtc(tb));
    }
    s += ligne("SUMMARY", echapperTexteIcs(titre));
    if (const auto lieu = sansEspaces(e.lieu); !lieu.empty()) s += ligne("LOCATION", echapperTexteIcs(lieu));
    if (const auto description = sansEspaces(e.description); !description.empty())
        s += ligne("DESCRIPTION", echapperTexteIcs(description));
    if (!lien.empty()) s += ligne("URL", lien);
    if (!frequence.empty()) s += ligne("RRULE", "FREQ=" + frequence + ";COUNT=" + std::to_string(e.occurrences));
    s += ligne("STATUS", statut);
    s += ligne("TRANSP", e.occupe ? "OPAQUE" : "TRANSPARENT");
    if (e.rappel > 0) {
        s += plierLigneIcs("BEGIN:VALARM");
        s += ligne("ACTION", "DISPLAY");
        s += ligne("DESCRIPTION", echapperTexteIcs(titre));
        s += ligne("TRIGGER", "-PT" + std::to_string(e.rappel) + "M");
        s += plierLigneIcs("END:VALARM");
    }
    s += plierLigneIcs("END:VEVENT");
    s += plierLigneIcs("END:VCALENDAR");
    return s;
}

}  // namespace quorix::everyday::mecanismes
