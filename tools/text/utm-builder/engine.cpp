/*
 * Builds campaign links: the address is cut into parts, the utm_ values are cleaned and written
 * into its query, and the parts are joined again with a report of what changed or looks mistaken.
 * decouperUrl throws on an address it cannot accept, whereas construire puts its findings into the
 * result. A single link and a batch share both steps: the batch cuts the address once, runs
 * construire on each non-blank line, and uses that line's errors to keep or drop its link. The CSV
 * is then written from the links kept.
 */
#include "engine.h"

#include "caracteres.h"
#include "csv.h"
#include "utf8.h"

#include <algorithm>
#include <map>

namespace quorix::text {

using engine::EngineError;
using engine::Json;

namespace {

// ---- URL ---------------------------------------------------------------------------------

struct Url {
    std::string schema;   // lower case, without ":"
    std::string autorite; // user information, host and port
    std::string hote;     // lower case
    std::string chemin;
    std::string requete;  // without "?"
    std::string fragment; // without "#"
    // These tell "page?" from "page": both leave requete empty, but construire writes the lone "?"
    // back even with no pair to put after it. aFragment does the same for a lone "#".
    bool aRequete = false, aFragment = false;
};

// Being noreturn, it lets the code after each check rely on the condition checked, such as a colon
// having been found.
[[noreturn]] void urlInvalide() {
    throw EngineError("urlInvalide", "URL invalide. Elle doit commencer par http:// ou https://.");
}

// Touches spaces and nothing else, so escapes already in the address are not encoded a second
// time: "a b%20c" gives "a%20b%20c".
std::string encoderEspaces(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ') out += "%20";
        else out += c;
    }
    return out;
}

// Plain range tests, independent of the locale; the bytes of a non-ASCII character fall outside
// them whether char is signed or not.
bool lettreAscii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool chiffreAscii(char c) { return c >= '0' && c <= '9'; }

// Works from left to right: scheme, authority, then what follows it. The order decides which error
// the user sees: the scheme is judged before the slashes, so "mailto:x" is reported as a non-web
// scheme and not as a malformed address.
Url decouperUrl(std::string_view brute) {
    const std::string texte = encoderUtf8(rogner(decoderUtf8(brute)));
    // Controls, tabs and line breaks have no place in a link.
    for (unsigned char c : texte)
        if (c < 0x20 || c == 0x7F) urlInvalide();
    std::size_t deuxPoints = texte.find(':');
    // The test for no colon comes first and also covers empty text, so texte[0] is not read when
    // there is no character.
    if (deuxPoints == std::string::npos || deuxPoints == 0 || !lettreAscii(texte[0])) urlInvalide();
    Url u;
    for (std::size_t i = 0; i < deuxPoints; ++i) {
        const char c = texte[i];
        // A colon further along is not taken for the end of a scheme: "example.org/a:b" stops at
        // the "/" and is refused as malformed.
        if (!lettreAscii(c) && !chiffreAscii(c) && c != '+' && c != '-' && c != '.') urlInvalide();
        u.schema += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    if (u.schema != "http" && u.schema != "https")
        throw EngineError("schemaNonWeb", "Seuls les liens http et https portent des paramètres de campagne.",
                          {{"scheme", u.schema}});
    std::string_view reste = std::string_view(texte).substr(deuxPoints + 1);
    // Browsers accept one to any number of slashes or backslashes here; we ask for the two.
    if (reste.substr(0, 2) != "//") urlInvalide();
    reste.remove_prefix(2);
    // The authority runs to the first "/", "?" or "#". With none of them it takes all that is
    // left, and reste becomes empty.
    const std::size_t finAutorite = reste.find_first_of("/?#");
    std::string autorite(reste.substr(0, finAutorite));
    reste = finAutorite == std::string_view::npos ? std::string_view() : reste.substr(finAutorite);

    std::string hote = autorite;
    // Searches from the right, so an "@" inside the user information does not cut the host short:
    // "u@v@host" leaves "host".
    if (const auto at = hote.rfind('@'); at != std::string::npos) hote.erase(0, at + 1);
    // An IPv6 literal has colons of its own, so its port is looked for after the "]". For
    // "[::1]:8080", fin is 4, port is ":8080" and hote is cut to "[::1]".
    if (!hote.empty() && hote.front() == '[') {  // IPv6 literal
        const auto fin = hote.find(']');
        if (fin == std::string::npos) urlInvalide();
        const std::string port = hote.substr(fin + 1);
        if (!port.empty() && (port[0] != ':' || !std::all_of(port.begin() + 1, port.end(), chiffreAscii))) urlInvalide();
        hote.erase(fin + 1);
    } else if (const auto dp = hote.find(':'); dp != std::string::npos) {
        // Everything after the first colon must be digits, so "host:80x" and "host:1:2" are
        // refused. A colon with nothing after it passes.
        if (!std::all_of(hote.begin() + long(dp) + 1, hote.end(), chiffreAscii)) urlInvalide();
        hote.erase(dp);
    }
    if (hote.empty()) urlInvalide();
    for (char& c : hote) {
        if (c == ' ' || c == '<' || c == '>' || c == '"' || c == '\\' || c == '^' || c == '`' || c == '{' ||
            c == '|' || c == '}' || c == '%')
            urlInvalide();
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    }
    // Refuses an empty label at the start or in the middle, as in ".org" or "a..org".
    if (hote.front() == '.' || hote.find("..") != std::string::npos) urlInvalide();
    u.hote = hote;
    // The host is written in lower case, as a browser normalises it.
    u.autorite = autorite;
    const std::size_t arobase = autorite.rfind('@');
    const std::size_t debutHote = arobase == std::string::npos ? 0 : arobase + 1;
    for (std::size_t i = debutHote; i < autorite.size(); ++i)
        if (autorite[i] >= 'A' && autorite[i] <= 'Z') u.autorite[i] = char(autorite[i] + 32);

    // The fragment is taken off before the query is looked for, because a "?" after "#" belongs to
    // the fragment: "/p#a?b" has no query.
    const std::size_t diese = reste.find('#');
    if (diese != std::string_view::npos) {
        u.aFragment = true;
        u.fragment = encoderEspaces(reste.substr(diese + 1));
        reste = reste.substr(0, diese);
    }
    const std::size_t interrogation = reste.find('?');
    if (interrogation != std::string_view::npos) {
        u.aRequete = true;
        u.requete = encoderEspaces(reste.substr(interrogation + 1));
        reste = reste.substr(0, interrogation);
    }
    u.chemin = encoderEspaces(reste);
    if (u.chemin.empty()) u.chemin = "/";
    return u;
}

// A value as written in a query: everything but the unreserved characters percent-encoded.
std::string encoderValeur(std::string_view v) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Goes byte by byte, so "é" becomes "%C3%A9". Fewer characters are kept than by encoderUrl in
    // its Valeur mode: "!", "*", "'" and the parentheses are encoded here.
    for (unsigned char c : v) {
        if (lettreAscii(char(c)) || chiffreAscii(char(c)) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A query value as a form reads it: "+" is a space, %XY a byte (a stray "%" stays).
std::string decoderValeur(std::string_view v) {
    auto chiffreHex = [](char c) {
        return chiffreAscii(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '+') out += ' ';
        else if (v[i] == '%' && i + 2 < v.size() && chiffreHex(v[i + 1]) >= 0 && chiffreHex(v[i + 2]) >= 0) {
            out += char(chiffreHex(v[i + 1]) * 16 + chiffreHex(v[i + 2]));
            i += 2;
        } else out += v[i];
    }
    // Escapes can spell any bytes, so the result is made valid UTF-8 before it is compared or put
    // into a message.
    return core::toValidUtf8(out);
}

std::string remplir(std::string texte, const Json& valeurs) {
    for (const auto& [k, v] : valeurs.items()) {
        const std::string cle = "{" + k + "}";
        const std::string val = v.is_string() ? v.get<std::string>() : v.dump();
        // The search resumes after the inserted value, so a value that contains its own
        // placeholder cannot make the loop run for ever.
        for (std::size_t p = texte.find(cle); p != std::string::npos; p = texte.find(cle, p + val.size()))
            texte.replace(p, cle.size(), val);
    }
    return texte;
}

MessageUtm message(std::string code, std::string niveau, const std::string& modele, Json valeurs = Json::object()) {
    // The braces evaluate their items from left to right, so the text is filled in before valeurs
    // is moved away. With the last two swapped, the placeholders would find no values.
    return {std::move(code), std::move(niveau), remplir(modele, valeurs), std::move(valeurs)};
}

// Ties a parameter name to the ValeursUtm member holding its value, so that one loop serves for
// all of them through brutes.*p.valeur.
struct Parametre {
    const char* cle;
    std::string ValeursUtm::*valeur;
};
// The order counts: corrections are reported in it, and parameters not yet in the query are
// appended in it.
constexpr Parametre kParametres[] = {
    {"utm_source", &ValeursUtm::source},   {"utm_medium", &ValeursUtm::medium},
    {"utm_campaign", &ValeursUtm::campaign}, {"utm_term", &ValeursUtm::term},
    {"utm_content", &ValeursUtm::content}, {"utm_id", &ValeursUtm::id},
};

std::string premierLibelle(const std::string& hote) {
    std::string h = hote;
    if (h.rfind("www.", 0) == 0) h.erase(0, 4);
    return h.substr(0, h.find('.'));
}

// Normalises the values, merges them into the query, joins the link, then looks for mistakes in
// the normalised values and the finished link. The address is not modified, so a batch can pass
// the same Url for each line.
LienUtm construire(const Url& url, const ValeursUtm& brutes, const OptionsUtm& options) {
    LienUtm r;
    for (const auto& p : kParametres) {
        const std::string& avant = brutes.*p.valeur;
        std::string apres = normaliserValeurUtm(avant, options);
        // A value that normalises to nothing is reported too; one that was empty from the start is
        // not.
        if (apres != avant && !avant.empty())
            r.corrections.push_back(
                message("correction", "info", "{key} : « {before} » → « {after} »", {{"key", p.cle}, {"before", avant}, {"after", apres}}));
        r.valeurs.*p.valeur = std::move(apres);
    }
    const ValeursUtm& v = r.valeurs;

    // The query, its pairs kept in order; each parameter set replaces the first pair of
    // that name in place and drops the others, as a form's "set" does.
    std::vector<std::string> brut;
    if (url.aRequete && !url.requete.empty()) {
        std::size_t debut = 0;
        // The <= keeps an empty last piece: "a&" has size 2, debut reaches 2 after "a", and one
        // more turn adds "".
        while (debut <= url.requete.size()) {
            const std::size_t fin = std::min(url.requete.find('&', debut), url.requete.size());
            brut.push_back(url.requete.substr(debut, fin - debut));
            debut = fin + 1;
        }
    }
    // Held back until the errors and warnings are in, so that replacements come after them in
    // alertes.
    std::vector<MessageUtm> remplacements;
    for (const auto& p : kParametres) {
        const std::string& valeur = v.*p.valeur;
        // An empty value changes nothing: a utm_term already in the address stays when no term is
        // given.
        if (valeur.empty()) continue;
        const std::string paire = std::string(p.cle) + "=" + encoderValeur(valeur);
        bool place = false;
        for (auto it = brut.begin(); it != brut.end();) {
            const std::string& b = *it;
            const std::size_t egal = b.find('=');
            // Names are compared once decoded, so "utm%5Fsource" is also recognised as utm_source.
            // A piece without "=" is all name, since egal is then npos.
            const std::string nom = decoderValeur(std::string_view(b).substr(0, egal));
            if (nom != p.cle) {
                ++it;
                continue;
            }
            // Copied out before *it is overwritten or erased, as b refers to that same element.
            const std::string ancienne = egal == std::string::npos ? "" : decoderValeur(std::string_view(b).substr(egal + 1));
            if (ancienne != valeur)
                remplacements.push_back(message("remplace", "info",
                                                "{key} valait « {before} » dans l'URL : remplacé par « {after} ».",
                                                {{"key", p.cle}, {"before", ancienne}, {"after", valeur}}));
            if (!place) {
                *it = paire;
                place = true;
                ++it;
            } else {
                // erase returns the next element, so the iterator moves on here without ++.
                it = brut.erase(it);
            }
        }
        if (!place) brut.push_back(paire);
    }
    std::string requete;
    for (const auto& b : brut) {
        if (!requete.empty()) requete += '&';
        requete += b;
    }
    r.lien = url.schema + "://" + url.autorite + url.chemin;
    if (!requete.empty() || url.aRequete) r.lien += "?" + requete;
    if (url.aFragment) r.lien += "#" + url.fragment;

    auto alerte = [&](MessageUtm m) { r.alertes.push_back(std::move(m)); };
    if (v.source.empty())
        alerte(message("sourceManquante", "erreur",
                       "utm_source manquant : indiquez d'où viennent les visites (google, newsletter, facebook…)."));
    if (v.medium.empty())
        alerte(message("supportManquant", "erreur", "utm_medium manquant : indiquez le type de canal (cpc, email, social…)."));
    if (v.campaign.empty())
        alerte(message("campagneManquante", "erreur", "utm_campaign manquant : nommez la campagne pour regrouper ses visites."));
    if (!v.source.empty()) {
        std::string source;
        // Lower-cased here whatever the options left in the value, because the host label it is
        // compared with is already in lower case.
        for (char32_t c : decoderUtf8(v.source)) ajouterUtf8(source, minusculeUtm(c));
        const std::string libelle = premierLibelle(url.hote);
        if (!libelle.empty() && source == libelle)
            alerte(message("lienInterne", "erreur",
                           "La source « {source} » est le site de destination lui-même : sur un lien interne, les "
                           "paramètres de campagne effacent la vraie provenance des visites.",
                           {{"source", v.source}}));
    }
    std::string medium;
    for (char32_t c : decoderUtf8(v.medium)) ajouterUtf8(medium, minusculeUtm(c));
    if ((medium == "email" || medium == "e-mail") && r.lien.find('@') != std::string::npos)
        alerte(message("arobase", "attention",
                       "Le lien contient un « @ » alors que le support est email : ne faites jamais passer une "
                       "adresse électronique ou une autre donnée personnelle dans un lien suivi."));
    {
        // A copy is lower-cased so that "/UTM_source=google" is caught while the link keeps its
        // own case.
        std::string chemin = url.chemin;
        for (char& c : chemin)
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
        if (chemin.find("utm_") != std::string::npos)
            alerte(message("utmDansChemin", "attention",
                           "Le chemin de l'URL contient « utm_ » : ce lien a sans doute été copié depuis un rapport. "
                           "Repartez de l'adresse de la page."));
    }
    if (!v.id.empty() && v.campaign.empty())
        alerte(message("idSansCampagne", "attention", "utm_id est renseigné sans utm_campaign : les rapports attendent les deux."));
    for (auto& m : remplacements) r.alertes.push_back(std::move(m));
    if (url.aFragment && !requete.empty())
        alerte(message("fragment", "info", "Le fragment « #{fragment} » a été replacé après les paramètres.",
                       {{"fragment", url.fragment}}));
    return r;
}

}  // namespace

// Reads the normalised values, so a value that was typed but cleaned away to nothing counts as
// missing.
bool LienUtm::complet() const { return !valeurs.source.empty() && !valeurs.medium.empty() && !valeurs.campaign.empty(); }

bool LienUtm::erreur() const {
    return std::any_of(alertes.begin(), alertes.end(), [](const MessageUtm& m) { return m.niveau == "erreur"; });
}

LienUtm construireLienUtm(std::string_view url, const ValeursUtm& valeurs, const OptionsUtm& options) {
    return construire(decouperUrl(url), valeurs, options);
}

LotUtm construireLotUtm(std::string_view url, std::string_view lignes, std::string_view campagne,
                        const OptionsUtm& options) {
    const Url u = decouperUrl(url);
    LotUtm lot;
    std::map<std::string, std::size_t> vus;  // link → line that produced it
    std::size_t numero = 0;
    const std::u32string texte = decoderUtf8(lignes);  // the lines below are views into it
    for (std::u32string_view ligne : lignesDe(texte)) {
        // Counts blank lines as well, so that messages give the line the user sees; total leaves
        // them out.
        ++numero;
        if (estBlanche(ligne)) continue;
        ++lot.total;
        // Created empty, so a short line such as "google,cpc" simply has no campaign, term or
        // content.
        std::vector<std::string> champs(5);
        std::size_t i = 0;
        std::u32string courant;
        for (char32_t c : ligne) {
            if (c == ',' || c == ';') {
                // A sixth value and those after it are dropped: i keeps rising, but nothing is
                // stored beyond the fifth.
                if (i < 5) champs[i] = encoderUtf8(courant);
                ++i;
                courant.clear();
            } else {
                courant += c;
            }
        }
        if (i < 5) champs[i] = encoderUtf8(courant);
        ValeursUtm v{champs[0], champs[1], champs[2], champs[3], champs[4], ""};
        // Judged after normalising, so a campaign that would be cleaned away to nothing also takes
        // the batch's own. That one goes in as typed and is normalised by construire.
        if (normaliserValeurUtm(v.campaign, options).empty()) v.campaign = std::string(campagne);
        LienUtm lien = construire(u, v, options);

        const Json n = numero;
        bool bloquant = false;
        for (const auto& a : lien.alertes) {
            if (a.niveau != "erreur") continue;
            // erreur() would not do here: it is also true for a missing value, which must be
            // lowered to a warning and leave the link in the batch.
            const bool manque = a.code == "sourceManquante" || a.code == "supportManquant" || a.code == "campagneManquante";
            bloquant = bloquant || !manque;
            lot.messages.push_back(message("ligne", manque ? "attention" : "erreur", "ligne {line} — {error}",
                                           {{"line", n}, {"error", a.texte}, {"code", a.code}, {"details", a.valeurs}}));
        }
        // Comes before the link is recorded in vus, so a later line is not called a duplicate of
        // one that gave no link.
        if (bloquant) continue;
        // Compares finished links, so lines typed differently can match: "Google, CPC" and
        // "google,cpc" give the same one. emplace leaves an existing entry alone, so the message
        // names the first line.
        if (auto [it, nouveau] = vus.emplace(lien.lien, numero); !nouveau) {
            lot.messages.push_back(message("doublon", "attention", "ligne {line} — doublon exact de la ligne {duplicate}, ignorée",
                                           {{"line", n}, {"duplicate", it->second}}));
            continue;
        }
        lot.liens.push_back({numero, std::move(lien)});
    }
    lot.resume = std::to_string(lot.liens.size()) + " lien(s) généré(s) sur " + std::to_string(lot.total) +
                 " ligne(s) saisie(s).";
    return lot;
}

std::string csvLiensUtm(const LotUtm& lot) {
    std::vector<core::LigneCsv> lignes;
    lignes.push_back({"utm_source", "utm_medium", "utm_campaign", "utm_term", "utm_content", "lien"});
    for (const auto& l : lot.liens) {
        const ValeursUtm& v = l.lien.valeurs;
        // The cells must follow the header's order. utm_id has no column because a batch line has
        // no field for it.
        lignes.push_back({v.source, v.medium, v.campaign, v.term, v.content, l.lien.lien});
    }
    return core::ecrireCsv(lignes);
}

}  // namespace quorix::text
