#include "registre.h"

#include "diff.h"
#include "qr.h"
#include "texte.h"

#include <optional>

namespace quorix::text {

using engine::Call;
using engine::EngineError;
using engine::Json;
using engine::Result;
using engine::text;

namespace {

// {texte, niveau: M|Q|H|L, format?: png|svg} → {version, taille, masque, niveau, eci, cote
// (pixels of the pictures)} and either the matrix, modules: one text of "0"/"1" per row (the
// page draws it), or, when a format is asked, the file "qrcode.png" or "qrcode.svg" alone (the
// page only downloads it, and a version 40 matrix would add 31 kB of JSON to every download).
Result qrcode(const Call& c) {
    const QrCode qr = encoderQr(text(c.args, "texte"), lireNiveau(text(c.args, "niveau", "M")));
    const std::string format = text(c.args, "format");
    if (!format.empty() && format != "png" && format != "svg")
        throw EngineError("argument", "Format inconnu : " + format + ".", {{"champ", "format"}});

    Result r;
    r.value = {{"version", qr.version}, {"taille", qr.taille}, {"masque", qr.masque},
               {"niveau", std::string(1, lettreNiveau(qr.niveau))}, {"eci", qr.eci}, {"cote", cotePixels(qr)}};
    if (format.empty()) {
        Json lignes = Json::array();
        for (int y = 0; y < qr.taille; ++y) {
            const auto debut = qr.modules.begin() + static_cast<std::ptrdiff_t>(y) * qr.taille;
            std::string ligne(static_cast<std::size_t>(qr.taille), '0');
            for (int x = 0; x < qr.taille; ++x)
                if (debut[x]) ligne[static_cast<std::size_t>(x)] = '1';
            lignes.push_back(std::move(ligne));
        }
        r.value["modules"] = std::move(lignes);
    }
    if (format == "png") r.files.push_back({"qrcode.png", "image/png", qrPng(qr)});
    if (format == "svg") {
        const std::string svg = qrSvg(qr);
        r.files.push_back({"qrcode.svg", "image/svg+xml", std::vector<std::uint8_t>(svg.begin(), svg.end())});
    }
    return r;
}

bool drapeau(const Json& args, const char* cle, bool defaut) {
    if (!args.contains(cle) || args[cle].is_null()) return defaut;
    if (!args[cle].is_boolean())
        throw EngineError("argument", std::string("Case à cocher attendue : ") + cle + ".", {{"champ", cle}});
    return args[cle].get<bool>();
}

// A text argument read in place, or nothing when absent.
std::optional<std::string_view> texteFacultatif(const Json& args, const char* cle) {
    if (!args.contains(cle) || args[cle].is_null()) return std::nullopt;
    return engine::textView(args, cle);
}

// Puts line feeds between lines, with none after the last. The first line is recognised by its
// address, not its content, so duplicates are handled: "a", "a" gives "a\na". An empty list gives
// an empty text, and front() is then never reached.
std::string joindre(const std::vector<std::string>& lignes) {
    std::string out;
    for (const auto& l : lignes) {
        if (&l != &lignes.front()) out.push_back('\n');
        out += l;
    }
    return out;
}

// {texte} → {mots, caracteres, sansEspaces, phrases, paragraphes, minutes, lecture}
Result compteurMots(const Call& c) {
    const Comptage r = compterMots(text(c.args, "texte"));
    // The empty braces at the end are the file list, since this tool returns values only.
    return {{{"mots", r.mots}, {"caracteres", r.caracteres}, {"sansEspaces", r.sansEspaces}, {"phrases", r.phrases},
             {"paragraphes", r.paragraphes}, {"minutes", r.minutes}, {"lecture", r.lecture}}, {}};
}

// {texte, casse: majuscules|minuscules|titre|phrase} → {morceaux}: the page upper-cases the
// pieces of odd index and joins them all. For every case but "majuscules" the page sends
// its text already lower-cased (toLocaleLowerCase("fr")).
Result changerCasse(const Call& c) {
    // Upper-casing goes by position, so an empty piece still counts: "", "b", "onjour" becomes
    // "Bonjour" on the page, and dropping the empty piece would capitalise the wrong part.
    const Casse casse = lireCasse(text(c.args, "casse"));
    return {{{"morceaux", morceauxCasse(text(c.args, "texte"), casse)}}, {}};
}

// {texte, ordre: az|za|numerique|longueur|inverser} → {lignes, texte} or, for az and za,
// {lignes (in their original order), collation: "az"|"za"}: the page sorts them with
// Intl.Collator("fr") and joins them with line feeds.
Result trierLignesEntree(const Call& c) {
    // The name is kept beside the parsed order because it is sent back as the collation value.
    const std::string nom = text(c.args, "ordre");
    const Ordre ordre = lireOrdre(nom);
    std::vector<std::string> lignes = trierLignes(text(c.args, "texte"), ordre);
    Result r;
    // The reply has either "collation" or "texte", never both. No joined text is built for these
    // two orders, as the lines have yet to be sorted by the page.
    if (ordre == Ordre::AZ || ordre == Ordre::ZA) {
        r.value = {{"lignes", std::move(lignes)}, {"collation", nom}};
    } else {
        // The join must happen before the lines are moved into the JSON value, which would leave
        // nothing reliable to join.
        const std::string texte = joindre(lignes);
        r.value = {{"lignes", std::move(lignes)}, {"texte", texte}};
    }
    return r;
}

// {texte, ignorerCasse = true, minuscules (needed when ignorerCasse: the page's
// texte.toLocaleLowerCase("fr")), ignorerEspaces = true} → {lignes, texte, lues, conservees,
// retirees}. "Trier le résultat" is the page's: Intl.Collator("fr") over `lignes`.
Result supprimerDoublons(const Call& c) {
    const std::string texte = text(c.args, "texte");
    const bool casse = drapeau(c.args, "ignorerCasse", true);
    const std::optional<std::string_view> minuscules = texteFacultatif(c.args, "minuscules");
    if (casse && !minuscules)
        throw EngineError("argument", "Texte en minuscules attendu : minuscules.", {{"champ", "minuscules"}});
    const Dedoublonnage r = dedoublonner(texte, casse ? minuscules : std::nullopt,
                                         drapeau(c.args, "ignorerEspaces", true));
    return {{{"lignes", r.lignes}, {"texte", joindre(r.lignes)}, {"lues", r.lues}, {"conservees", r.lignes.size()},
             {"retirees", r.retirees}}, {}};
}

// {texte, retirerParasites, retirerDirection, remplacerEspaces, remplacerInsecables,
// corrigerLettres} → {resume {cle, texte, style, valeurs}, longueur, longueurNettoyee, parasites,
// typographiques, trompeuses, details, lettres, apercu, apercuTronque, nettoye}
Result caracteresInvisibles(const Call& c) {
    OptionsNettoyage o;
    // Each option is passed as its own default, so a flag left out keeps the initial value set in
    // OptionsNettoyage, and defaults are changed there rather than here.
    o.retirerParasites = drapeau(c.args, "retirerParasites", o.retirerParasites);
    o.retirerDirection = drapeau(c.args, "retirerDirection", o.retirerDirection);
    o.remplacerEspaces = drapeau(c.args, "remplacerEspaces", o.remplacerEspaces);
    o.remplacerInsecables = drapeau(c.args, "remplacerInsecables", o.remplacerInsecables);
    o.corrigerLettres = drapeau(c.args, "corrigerLettres", o.corrigerLettres);
    const Inspection r = inspecterInvisibles(text(c.args, "texte"), o);

    Json resume;
    const std::string p = std::to_string(r.parasites), t = std::to_string(r.trompeuses);
    // Typographic characters do not count here, so a text holding only those is still reported as
    // "propre". With 3 parasites and no deceptive letter the key is "parasites"; with 0 and 2 it
    // is "trompeuses", and the sentence then mentions 0 parasites.
    if (r.parasites == 0 && r.trompeuses == 0)
        resume = {{"cle", "propre"}, {"style", "succes"}, {"texte", "Aucun caractère parasite. Ce texte est propre."}};
    else if (r.trompeuses == 0)
        resume = {{"cle", "parasites"}, {"style", "erreur"}, {"texte", p + " caractère(s) parasite(s) dans ce texte."}};
    else
        resume = {{"cle", "trompeuses"}, {"style", "erreur"},
                  {"texte", p + " caractère(s) parasite(s) et " + t + " lettre(s) trompeuse(s) dans ce texte."}};
    // Added after the branches because each of them assigns the whole object and would erase it.
    // The deceptive-letter count is named "deceptive" here but "trompeuses" in the reply itself.
    resume["valeurs"] = {{"parasites", r.parasites}, {"deceptive", r.trompeuses}};

    Json details = Json::array(), lettres = Json::array(), apercu = Json::array();
    // Relies on each entry of invisibles having its class set, as both the class code and the
    // label are read through it.
    for (const auto& f : r.invisibles)
        details.push_back({{"code", notationU(f.caractere)}, {"classe", codeClasse(*f.classe)},
                           {"libelle", libelleClasse(*f.classe)}, {"nombre", f.nombre}, {"premiere", f.premiere}});
    // Both the letter found and its Latin lookalike are stored as code points, so each is encoded
    // to UTF-8 before it can go into the JSON or the label.
    for (const auto& f : r.lettres) {
        std::string lettre, latin;
        ajouterUtf8(lettre, f.caractere);
        ajouterUtf8(latin, f.latin);
        lettres.push_back({{"code", notationU(f.caractere)}, {"lettre", lettre}, {"latin", latin},
                           {"libelle", "Lettre non latine au tracé de « " + latin + " »"}, {"nombre", f.nombre},
                           {"premiere", f.premiere}});
    }
    for (const auto& m : r.apercu) {
        // The key itself tells the two kinds of piece apart: "jeton" marks a token with a colour,
        // "texte" a plain run without one.
        if (m.jeton) apercu.push_back({{"jeton", m.texte}, {"teinte", m.rouge ? "rouge" : "ambre"}});
        else apercu.push_back({{"texte", m.texte}});
    }
    return {{{"resume", std::move(resume)}, {"longueur", r.longueur}, {"longueurNettoyee", r.longueurNettoyee},
             {"parasites", r.parasites}, {"typographiques", r.typographiques}, {"trompeuses", r.trompeuses},
             {"details", std::move(details)}, {"lettres", std::move(lettres)}, {"apercu", std::move(apercu)},
             {"apercuTronque", r.apercuTronque}, {"nettoye", r.nettoye}}, {}};
}

// {texteA, texteB, ignorerEspaces = true, ignorerCasse = false, minusculesA, minusculesB
// (needed when ignorerCasse: each text lower-cased by the page), detailMots = true} →
// {identiques, resume, ajouts, suppressions, inchangees, lignes: [{op: " "|"+"|"-", numero,
// texte, modifiee, morceaux: [{texte, change}]}]}. The copied report is built by the page
// from `lignes`.
Result comparerDeuxTextes(const Call& c) {
    OptionsDiff o;
    o.ignorerEspaces = drapeau(c.args, "ignorerEspaces", o.ignorerEspaces);
    o.detailMots = drapeau(c.args, "detailMots", o.detailMots);
    const bool casse = drapeau(c.args, "ignorerCasse", false);
    const std::string_view a = engine::textView(c.args, "texteA"), b = engine::textView(c.args, "texteB");
    std::optional<std::string_view> ma, mb;
    if (casse) {
        ma = texteFacultatif(c.args, "minusculesA");
        mb = texteFacultatif(c.args, "minusculesB");
        if (!ma || !mb) {
            const char* nom = ma ? "minusculesB" : "minusculesA";
            throw EngineError("argument", std::string("Texte en minuscules attendu : ") + nom + ".", {{"champ", nom}});
        }
    }
    const Comparaison r = comparerTextes(a, b, ma, mb, o);
    // Built member by member: a braced list would copy every line's text once more.
    Json::array_t lignes;
    lignes.reserve(r.lignes.size());
    for (const auto& l : r.lignes) {
        Json::object_t ligne;
        ligne.emplace("op", std::string(1, static_cast<char>(l.op)));
        ligne.emplace("numero", l.numero);
        ligne.emplace("texte", std::string(l.texte));
        ligne.emplace("modifiee", l.modifiee);
        if (l.modifiee) {
            Json::array_t morceaux;
            morceaux.reserve(l.morceaux.size());
            for (const auto& m : l.morceaux) {
                Json::object_t morceau;
                morceau.emplace("texte", std::string(m.texte));
                morceau.emplace("change", m.change);
                morceaux.emplace_back(std::move(morceau));
            }
            ligne.emplace("morceaux", std::move(morceaux));
        }
        lignes.emplace_back(std::move(ligne));
    }
    return {{{"identiques", r.identiques()}, {"resume", resumeComparaison(r)}, {"ajouts", r.ajouts},
             {"suppressions", r.suppressions}, {"inchangees", r.inchangees}, {"lignes", std::move(lignes)}}, {}};
}

}  // namespace

void enregistrer(engine::Registry& registry) {
    registry.add({"qrcode", "qrcode",
                  "QR code : {texte, niveau: M|Q|H|L, format?: png|svg} → {version, taille, masque, modules} ; avec format : qrcode.png|svg sans modules",
                  qrcode});
    registry.add({"word-count", "word-count", "Compteur de mots : {texte} → {mots, caracteres, sansEspaces, phrases, paragraphes, lecture}",
                  compteurMots});
    registry.add({"text-case", "text-case",
                  "Casse : {texte (en minuscules sauf pour majuscules), casse: majuscules|minuscules|titre|phrase} → {morceaux}",
                  changerCasse});
    registry.add({"dedupe-lines", "dedupe-lines",
                  "Doublons : {texte, minuscules, ignorerCasse?, ignorerEspaces?} → {lignes, texte, lues, conservees, retirees}",
                  supprimerDoublons});
    registry.add({"sort-lines", "sort-lines", "Tri de lignes : {texte, ordre: az|za|numerique|longueur|inverser} → {lignes, texte|collation}",
                  trierLignesEntree});
    registry.add({"invisible-chars", "invisible-chars",
                  "Caractères invisibles : {texte, retirerParasites?, retirerDirection?, remplacerEspaces?, remplacerInsecables?, corrigerLettres?} → {resume, details, lettres, apercu, nettoye}",
                  caracteresInvisibles});
    registry.add({"text-diff", "text-diff",
                  "Comparaison : {texteA, texteB, ignorerEspaces?, ignorerCasse?, minusculesA?, minusculesB?, detailMots?} → {resume, lignes}",
                  comparerDeuxTextes});
    enregistrerDeveloppeur(registry);
    enregistrerJeton(registry);
    enregistrerCssCouleur(registry);
    enregistrerReseaux(registry);
    enregistrerCampagne(registry);
}

}  // namespace quorix::text
