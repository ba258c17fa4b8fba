/*
 * Turns a JSON request into a calculation note in PDF, with labels in one of six languages.
 * lireDemande validates the request and fills a Demande, which the other functions only read;
 * besoinPolices and caracteresNonImprimables report whether its text needs the shipped fonts and
 * what would still not print. composerNote then lays out the pages from top to bottom and hands
 * them to buildPdf, while nomFichier derives a file name from the same Demande. Printed text goes
 * through one of two normalisers, chosen by whether the shipped fonts are in use. The fingerprint
 * is taken from the text as received, before that step, so the choice of fonts does not change it.
 */
#include "note.h"

#include "engine.h"
#include "page.h"
#include "sha256.h"
#include "unicode.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace quorix::pdf::note {

namespace {

using Json = nlohmann::json;

// The fixed wording of the note in one language, looked up by key.
struct Cadre {
    std::map<std::string, std::string> t;
    // at() throws std::out_of_range on an unknown key, where the map's own operator[] would insert
    // an empty label and could not be called on a const table. A misspelt key therefore stops the
    // note instead of printing a blank.
    const std::string& operator[](const std::string& k) const { return t.at(k); }
};

// The fingerprint sentence ends with what it cannot do: anyone can recompute it, so it shows an
// accidental change and proves neither authorship nor the absence of a deliberate one.
const std::map<std::string, Cadre>& cadres() {
    // Built on the first call and kept until the program ends, so composerNote can hold references
    // into it. A new language has to define every key that composerNote reads. Two entries steer
    // the layout and are not wording: "dateFmt" picks a branch of dateAffichee, and "pp" is the
    // colon with its own spacing, which has a space before it in French and none in the others.
    static const std::map<std::string, Cadre> c = {
        {"fr", {{{"titre", "NOTE DE CALCUL"}, {"objet", "Objet"}, {"etablie", "Établie le"}, {"outil", "Outil"},
                 {"par", "Établie par"}, {"empreinte", "Empreinte"}, {"h", "Hypothèses retenues"},
                 {"hSaisies", "Valeurs saisies"}, {"hDefauts", "Valeurs proposées par l'outil, non modifiées"},
                 {"colLib", "Désignation"}, {"colVal", "Valeur"}, {"colUni", "Unité"}, {"colEtape", "Étape"},
                 {"colCalcul", "Calcul et résultat"}, {"calc", "Calcul"}, {"res", "Résultat"}, {"ref", "Référence appliquée"},
                 {"reserve", "Réserve"}, {"portee", "Portée de ce document"},
                 {"sansNorme", "Aucune norme ne régit ce calcul. La formule employée est la formule usuelle du domaine ; elle est reproduite ci-dessus pour être vérifiable ligne à ligne."},
                 {"corps", "Cette note reproduit les hypothèses saisies, la formule appliquée et le résultat obtenu. Elle engage celui qui l'a établie sur ces hypothèses, et sur elles seules : un calcul exact conduit sur des hypothèses erronées reste faux. Il appartient à l'utilisateur de vérifier que les hypothèses correspondent à la situation réelle, et que la méthode retenue est celle qu'exige son cas."},
                 {"confid", "Le calcul a été effectué dans le navigateur. Aucune des valeurs ci-dessus n'a été transmise ni conservée par l'éditeur du site."},
                 {"empreinteNote", "L'empreinte est calculée sur les hypothèses, le calcul et le résultat. Deux notes portant la même empreinte ont le même contenu ; une empreinte différente signale une modification. Chacun peut la recalculer : elle révèle une modification involontaire, elle ne prouve ni l'auteur de la note ni l'absence de falsification."},
                 {"sign", "Signature"}, {"nom", "Nom et qualité"}, {"date", "Date"}, {"pp", " : "}, {"dateFmt", "jma"},
                 {"page", "Page"}, {"sur", "sur"}, {"bouton", "Télécharger la note de calcul"}}}},
        {"en", {{{"titre", "CALCULATION NOTE"}, {"objet", "Subject"}, {"etablie", "Issued on"}, {"outil", "Tool"},
                 {"par", "Issued by"}, {"empreinte", "Fingerprint"}, {"h", "Assumptions used"},
                 {"hSaisies", "Values entered"}, {"hDefauts", "Values proposed by the tool, left unchanged"},
                 {"colLib", "Item"}, {"colVal", "Value"}, {"colUni", "Unit"}, {"colEtape", "Step"},
                 {"colCalcul", "Calculation and result"}, {"calc", "Calculation"}, {"res", "Result"}, {"ref", "Rule applied"},
                 {"reserve", "Caution"}, {"portee", "Scope of this document"},
                 {"sansNorme", "No standard governs this calculation. The formula used is the customary one in the field; it is written out above so that it can be checked line by line."},
                 {"corps", "This note reproduces the assumptions entered, the formula applied and the result obtained. It commits the person who issued it to these assumptions, and to these alone: an exact calculation made on wrong assumptions is still wrong. It is up to the user to check that the assumptions match the real situation and that the method used is the one their case requires."},
                 {"confid", "The calculation was made in the browser. None of the values above was sent to or kept by the publisher of the site."},
                 {"empreinteNote", "The fingerprint is computed over the assumptions, the calculation and the result. Two notes with the same fingerprint have the same content; a different fingerprint signals a change. Anyone can recompute it: it reveals an accidental change, it proves neither who wrote the note nor that it was not falsified."},
                 {"sign", "Signature"}, {"nom", "Name and position"}, {"date", "Date"}, {"pp", ": "}, {"dateFmt", "iso"},
                 {"page", "Page"}, {"sur", "of"}, {"bouton", "Download the calculation note"}}}},
        {"es", {{{"titre", "NOTA DE CÁLCULO"}, {"objet", "Objeto"}, {"etablie", "Emitida el"}, {"outil", "Herramienta"},
                 {"par", "Emitida por"}, {"empreinte", "Huella"}, {"h", "Hipótesis adoptadas"},
                 {"hSaisies", "Valores introducidos"}, {"hDefauts", "Valores propuestos por la herramienta, sin modificar"},
                 {"colLib", "Concepto"}, {"colVal", "Valor"}, {"colUni", "Unidad"}, {"colEtape", "Paso"},
                 {"colCalcul", "Cálculo y resultado"}, {"calc", "Cálculo"}, {"res", "Resultado"}, {"ref", "Referencia aplicada"},
                 {"reserve", "Reserva"}, {"portee", "Alcance de este documento"},
                 {"sansNorme", "Ninguna norma rige este cálculo. La fórmula empleada es la habitual en el ámbito; se reproduce arriba para poder comprobarla línea a línea."},
                 {"corps", "Esta nota reproduce las hipótesis introducidas, la fórmula aplicada y el resultado obtenido. Compromete a quien la emite sobre esas hipótesis, y solo sobre ellas: un cálculo exacto hecho con hipótesis erróneas sigue siendo falso. Corresponde al usuario comprobar que las hipótesis se ajustan a la situación real y que el método elegido es el que exige su caso."},
                 {"confid", "El cálculo se hizo en el navegador. Ninguno de los valores anteriores se ha transmitido ni conservado por el editor del sitio."},
                 {"empreinteNote", "La huella se calcula sobre las hipótesis, el cálculo y el resultado. Dos notas con la misma huella tienen el mismo contenido; una huella distinta indica una modificación. Cualquiera puede recalcularla: revela un cambio involuntario, no prueba ni el autor de la nota ni la ausencia de falsificación."},
                 {"sign", "Firma"}, {"nom", "Nombre y cargo"}, {"date", "Fecha"}, {"pp", ": "}, {"dateFmt", "jma"},
                 {"page", "Página"}, {"sur", "de"}, {"bouton", "Descargar la nota de cálculo"}}}},
        {"pt", {{{"titre", "NOTA DE CÁLCULO"}, {"objet", "Objeto"}, {"etablie", "Emitida em"}, {"outil", "Ferramenta"},
                 {"par", "Emitida por"}, {"empreinte", "Impressão digital"}, {"h", "Hipóteses adotadas"},
                 {"hSaisies", "Valores introduzidos"}, {"hDefauts", "Valores propostos pela ferramenta, não alterados"},
                 {"colLib", "Designação"}, {"colVal", "Valor"}, {"colUni", "Unidade"}, {"colEtape", "Etapa"},
                 {"colCalcul", "Cálculo e resultado"}, {"calc", "Cálculo"}, {"res", "Resultado"}, {"ref", "Referência aplicada"},
                 {"reserve", "Ressalva"}, {"portee", "Alcance deste documento"},
                 {"sansNorme", "Nenhuma norma rege este cálculo. A fórmula usada é a habitual na área; está reproduzida acima para poder ser verificada linha a linha."},
                 {"corps", "Esta nota reproduz as hipóteses introduzidas, a fórmula aplicada e o resultado obtido. Compromete quem a emitiu quanto a essas hipóteses, e apenas a elas: um cálculo exato feito sobre hipóteses erradas continua errado. Cabe ao utilizador verificar que as hipóteses correspondem à situação real e que o método escolhido é o que o seu caso exige."},
                 {"confid", "O cálculo foi feito no navegador. Nenhum dos valores acima foi transmitido ao editor do site nem guardado por ele."},
                 {"empreinteNote", "A impressão digital é calculada sobre as hipóteses, o cálculo e o resultado. Duas notas com a mesma impressão digital têm o mesmo conteúdo; uma impressão diferente assinala uma alteração. Qualquer pessoa a pode recalcular: revela uma alteração involuntária, não prova nem o autor da nota nem a ausência de falsificação."},
                 {"sign", "Assinatura"}, {"nom", "Nome e qualidade"}, {"date", "Data"}, {"pp", ": "}, {"dateFmt", "jma"},
                 {"page", "Página"}, {"sur", "de"}, {"bouton", "Descarregar a nota de cálculo"}}}},
        {"de", {{{"titre", "BERECHNUNGSNACHWEIS"}, {"objet", "Gegenstand"}, {"etablie", "Erstellt am"}, {"outil", "Werkzeug"},
                 {"par", "Erstellt von"}, {"empreinte", "Fingerabdruck"}, {"h", "Zugrunde gelegte Annahmen"},
                 {"hSaisies", "Eingegebene Werte"}, {"hDefauts", "Vom Werkzeug vorgeschlagene, unveränderte Werte"},
                 {"colLib", "Bezeichnung"}, {"colVal", "Wert"}, {"colUni", "Einheit"}, {"colEtape", "Schritt"},
                 {"colCalcul", "Berechnung und Ergebnis"}, {"calc", "Berechnung"}, {"res", "Ergebnis"}, {"ref", "Angewandte Regel"},
                 {"reserve", "Vorbehalt"}, {"portee", "Tragweite dieses Dokuments"},
                 {"sansNorme", "Keine Norm regelt diese Berechnung. Die verwendete Formel ist die in diesem Bereich übliche; sie ist oben ausgeschrieben, damit sie Zeile für Zeile nachprüfbar ist."},
                 {"corps", "Dieser Nachweis gibt die eingegebenen Annahmen, die angewandte Formel und das erhaltene Ergebnis wieder. Er bindet seinen Ersteller an diese Annahmen und nur an diese: Eine exakte Berechnung auf falschen Annahmen bleibt falsch. Es ist Sache des Nutzers zu prüfen, dass die Annahmen der tatsächlichen Lage entsprechen und dass die gewählte Methode die ist, die sein Fall verlangt."},
                 {"confid", "Die Berechnung wurde im Browser ausgeführt. Keiner der obigen Werte wurde an den Betreiber der Website übertragen oder von ihm gespeichert."},
                 {"empreinteNote", "Der Fingerabdruck wird über die Annahmen, die Berechnung und das Ergebnis gebildet. Zwei Nachweise mit demselben Fingerabdruck haben denselben Inhalt; ein anderer Fingerabdruck zeigt eine Änderung an. Jeder kann ihn neu berechnen: Er deckt eine versehentliche Änderung auf, beweist aber weder den Verfasser noch, dass nichts gefälscht wurde."},
                 {"sign", "Unterschrift"}, {"nom", "Name und Funktion"}, {"date", "Datum"}, {"pp", ": "}, {"dateFmt", "de"},
                 {"page", "Seite"}, {"sur", "von"}, {"bouton", "Berechnungsnachweis herunterladen"}}}},
        {"ar", {{{"titre", "مذكرة حساب"}, {"objet", "الموضوع"}, {"etablie", "حررت في"}, {"outil", "الأداة"},
                 {"par", "حررها"}, {"empreinte", "البصمة"}, {"h", "الفرضيات المعتمدة"},
                 {"hSaisies", "القيم المدخلة"}, {"hDefauts", "القيم التي اقترحتها الأداة ولم تعدل"},
                 {"colLib", "البيان"}, {"colVal", "القيمة"}, {"colUni", "الوحدة"}, {"colEtape", "الخطوة"},
                 {"colCalcul", "الحساب والنتيجة"}, {"calc", "الحساب"}, {"res", "النتيجة"}, {"ref", "المرجع المطبق"},
                 {"reserve", "تحفظ"}, {"portee", "نطاق هذه الوثيقة"},
                 {"sansNorme", "لا يخضع هذا الحساب لأي معيار. الصيغة المستخدمة هي الصيغة المعتادة في هذا المجال، وهي مذكورة أعلاه ليمكن التحقق منها سطرا بسطر."},
                 {"corps", "تعرض هذه المذكرة الفرضيات المدخلة والصيغة المطبقة والنتيجة المحصلة. وهي تلزم من حررها بهذه الفرضيات وحدها: فالحساب الصحيح المبني على فرضيات خاطئة يبقى خاطئا. وعلى المستخدم أن يتحقق من أن الفرضيات تطابق الوضع الفعلي، وأن الطريقة المعتمدة هي التي تقتضيها حالته."},
                 {"confid", "أجري الحساب في المتصفح. لم ترسل أي من القيم أعلاه إلى ناشر الموقع ولم يحتفظ بها."},
                 {"empreinteNote", "تحسب البصمة على الفرضيات والحساب والنتيجة. المذكرتان اللتان تحملان البصمة نفسها لهما المحتوى نفسه، واختلاف البصمة يدل على تعديل. يمكن لأي شخص إعادة حسابها: فهي تكشف التعديل غير المقصود، ولا تثبت كاتب المذكرة ولا غياب التزوير."},
                 {"sign", "التوقيع"}, {"nom", "الاسم والصفة"}, {"date", "التاريخ"}, {"pp", ": "}, {"dateFmt", "jma"},
                 {"page", "صفحة"}, {"sur", "من"}, {"bouton", "تنزيل مذكرة الحساب"}}}},
    };
    return c;
}

// Plain ASCII English, so that it prints with the standard fonts in the very case where Arabic
// cannot.
constexpr const char* kAvisArabe =
    "This calculation note is issued in English: the PDF standard fonts used to keep the site dependency-free do not carry the Arabic script.";

// Shared palette: kEncre for main text, kGris for secondary text, kFilet for thin rules, kBandeau
// behind the header, kAccent for heading rules and the result, kPrudence behind the caution.
const char* const kEncre = "#1d2733";
const char* const kGris = "#6b7686";
const char* const kFilet = "#e3e8ef";
const char* const kBandeau = "#eef2f7";
const char* const kAccent = "#16a07d";
const char* const kPrudence = "#fdf6e8";

// JSON texts or numbers, as the page hands them over; numbers as JSON writes them.
std::string texte(const Json& o, const char* key, bool requis) {
    // An absent key and an explicit null are treated alike: an error if the field is required, an
    // empty string if not. A string that is present but empty passes even for a required field.
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) {
        // The key also travels in the error's details as "champ", so a caller can tell which field
        // failed without parsing the message.
        if (requis) throw engine::EngineError("argument", std::string("Champ manquant : ") + key + ".", {{"champ", key}});
        return "";
    }
    if (it->is_string()) return it->get<std::string>();
    // The number is written back from its parsed value and not from the source text: 12.50 in the
    // request becomes "12.5". That text is what gets printed and fingerprinted.
    if (it->is_number()) return it->dump();
    // Booleans, arrays and objects end here, for optional fields too: optional means that the
    // field may be missing, not that it may have another type.
    throw engine::EngineError("argument", std::string("Le champ « ") + key + " » doit être un texte.", {{"champ", key}});
}

// A text made only of spaces, tabs or line breaks counts as absent, so a field left blank on the
// page does not open an empty section. Other text is returned as it came, without trimming.
std::optional<std::string> facultatif(const Json& o, const char* key) {
    const std::string v = texte(o, key, false);
    const bool vide = v.find_first_not_of(" \t\r\n") == std::string::npos;
    return vide ? std::nullopt : std::optional<std::string>(v);
}

// Returns a reference into args, or to a static empty array when the key is absent or null, so
// callers can loop without a test. The static is needed because a reference to a local array would
// dangle. The result must not outlive args.
const Json& liste(const Json& args, const char* key) {
    static const Json vide = Json::array();
    const auto it = args.find(key);
    if (it == args.end() || it->is_null()) return vide;
    if (!it->is_array()) throw engine::EngineError("argument", std::string("Le champ « ") + key + " » doit être une liste.", {{"champ", key}});
    return *it;
}

void ajouter(std::string& out, char32_t c) { detail::appendUtf8(out, c); }

// ASCII digits only. Digits of other scripts make numerique answer false and are treated as
// separators by nomFichier.
bool chiffre(char32_t c) { return c >= '0' && c <= '9'; }

// An optional sign, digits with spaces or separators, at least one digit, an optional "%".
bool numerique(const std::string& valeur) {
    // Decides alignment, not value: "1,2.3" passes although it is no number. Decoding first lets a
    // no-break space or U+2212 be compared as one character instead of several bytes. Traced on
    // "−1 234,5 %": the "%" is dropped, the sign is skipped, then digits, spaces and comma are
    // accepted, giving true. "12 m" stops at "m" and gives false, as does "1e-07" at "e".
    const auto v = detail::decodeUtf8(valeur);
    std::size_t i = 0, n = v.size();
    while (n > 0 && (v[n - 1] == ' ' || v[n - 1] == 0xA0 || v[n - 1] == 0x202F)) --n;
    // A space left between the number and the "%" needs no second trim, since the loop below
    // accepts spaces.
    if (n > 0 && v[n - 1] == '%') --n;
    if (i < n && (v[i] == '+' || v[i] == '-' || v[i] == 0x2212)) ++i;
    bool unChiffre = false;
    for (; i < n; ++i) {
        const char32_t c = v[i];
        if (chiffre(c)) unChiffre = true;
        else if (!(c == ' ' || c == 0xA0 || c == 0x202F || c == 0x2009 || c == '.' || c == ',')) return false;
    }
    // Without this flag an empty value, a lone "-" or a lone "," would count as a number.
    return unChiffre;
}

// Pads to two digits, 7 giving "07", for displayed dates and for the file name.
std::string deuxChiffres(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// For 7 March 2025, "iso" gives 2025-03-07, "de" gives 07.03.2025, and anything else, including
// the "jma" of the tables, gives 07/03/2025.
std::string dateAffichee(const Demande& d, const std::string& format) {
    const std::string a = std::to_string(d.annee), m = deuxChiffres(d.mois), j = deuxChiffres(d.jour);
    if (format == "iso") return a + "-" + m + "-" + j;
    if (format == "de") return j + "." + m + "." + a;
    return j + "/" + m + "/" + a;
}

}  // namespace

// Throws at the first field that does not fit, so a caller gets either a complete Demande or an
// EngineError. Lists keep the order of the request, which is also the order in which they are
// printed and fingerprinted.
Demande lireDemande(const Json& args) {
    if (!args.is_object()) throw engine::EngineError("argument", "La demande de note doit être un objet.");
    Demande d;
    d.outil = texte(args, "outil", true);
    d.objet = texte(args, "objet", true);
    for (const Json& h : liste(args, "hypotheses")) {
        if (!h.is_object()) throw engine::EngineError("argument", "Chaque hypothèse doit être un objet.");
        // The final true is the default for saisie: an assumption whose flag is missing or not a
        // boolean is listed among the values entered by the user, not among those proposed by the
        // tool.
        Hypothese x{texte(h, "libelle", true), texte(h, "valeur", true), texte(h, "unite", false), true};
        if (const auto s = h.find("saisie"); s != h.end() && s->is_boolean()) x.saisie = s->get<bool>();
        d.hypotheses.push_back(std::move(x));
    }
    for (const Json& e : liste(args, "etapes")) {
        if (!e.is_object()) throw engine::EngineError("argument", "Chaque étape doit être un objet.");
        d.etapes.push_back({texte(e, "libelle", true), texte(e, "expression", true), texte(e, "resultat", true), texte(e, "unite", false)});
    }
    // The result is the one block that must be there. Assumptions and steps may be missing or
    // empty, but a missing, null or non-object result is refused.
    const auto r = args.find("resultat");
    if (r == args.end() || !r->is_object()) throw engine::EngineError("argument", "Champ manquant : resultat.", {{"champ", "resultat"}});
    d.resultat = {texte(*r, "libelle", true), texte(*r, "valeur", true), texte(*r, "unite", false)};
    // Blank texts become nullopt here, and composerNote relies on it: no caution section, no
    // "issued by" line, and the "no standard" sentence in place of a reference.
    d.reference = facultatif(args, "reference");
    d.prudence = facultatif(args, "prudence");
    d.etabliPar = facultatif(args, "etabliPar");
    // Assigned only when given, so that the value a new Demande starts with stays in place
    // otherwise.
    if (auto l = facultatif(args, "locale")) d.locale = *l;
    d.cadre = facultatif(args, "cadre");
    if (auto date = facultatif(args, "date")) {
        int a = 0, m = 0, j = 0;
        char fin = 0;
        // The last %c catches anything after the day: "2025-03-07" fills three fields and passes,
        // while "2025-03-07x" fills four and is refused. Fewer than three means that the pattern
        // broke off early.
        if (std::sscanf(date->c_str(), "%4d-%2d-%2d%c", &a, &m, &j, &fin) != 3 || a < 1 || m < 1 || m > 12 || j < 1 || j > 31)
            throw engine::EngineError("argument", "La date doit s'écrire AAAA-MM-JJ.", {{"champ", "date"}});
        d.annee = a, d.mois = m, d.jour = j;
    } else {
        // Without a date in the request the note carries the current day in UTC, since
        // system_clock counts from the Unix epoch in UTC and no time zone is applied. Around
        // midnight this can differ from the user's calendar.
        const auto jours = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
        const std::chrono::year_month_day ymd{jours};
        d.annee = int(ymd.year()), d.mois = int(unsigned(ymd.month())), d.jour = int(unsigned(ymd.day()));
    }
    return d;
}

namespace {

// Every text the note prints from the request, each followed by a space.
std::string toutLeTexte(const Demande& d, std::string (*norme)(const std::string&)) {
    // The normaliser is a parameter because the two font cases must be checked on the text as each
    // would print it. A new printed field of Demande has to be added here too, or its characters
    // escape both besoinPolices and caracteresNonImprimables. The frame's own labels are not
    // included.
    std::string tout;
    auto ajouterTexte = [&](const std::string& t) {
        tout += norme(t);
        tout += ' ';
    };
    ajouterTexte(d.outil);
    ajouterTexte(d.objet);
    for (const auto& h : d.hypotheses) {
        ajouterTexte(h.libelle);
        ajouterTexte(h.valeur);
        ajouterTexte(h.unite);
    }
    for (const auto& e : d.etapes) {
        ajouterTexte(e.libelle);
        ajouterTexte(e.expression);
        ajouterTexte(e.resultat);
        ajouterTexte(e.unite);
    }
    ajouterTexte(d.resultat.libelle);
    ajouterTexte(d.resultat.valeur);
    ajouterTexte(d.resultat.unite);
    // Pointers to the optionals avoid copying the texts into the list; those that are absent are
    // skipped.
    for (const auto* t : {&d.reference, &d.prudence, &d.etabliPar})
        if (*t) ajouterTexte(**t);
    return tout;
}

// The frame's language: the request's `cadre`, else its locale ("ar-EG" → "ar").
std::string langueCadre(const Demande& d) { return (d.cadre ? *d.cadre : d.locale).substr(0, 2); }

}  // namespace

// Lists the characters of the request that the note could not show. Without shipped fonts, passed
// as null or not present, the text is folded by normaliser and checked against WinAnsi alone. With
// them, a character is reported only if neither WinAnsi nor the fonts have it.
std::vector<std::string> caracteresNonImprimables(const Demande& d, const PolicesLivrees* polices) {
    if (!polices || !polices->presentes()) return charsOutsideWinAnsi(toutLeTexte(d, normaliser));
    std::vector<std::string> out;
    std::set<char32_t> vus;
    for (char32_t c : detail::decodeUtf8(toutLeTexte(d, normaliserUnicode))) {
        // The order of the tests matters: insert runs only for a character that nothing covers,
        // and its result is false on a repeat. Each such character is thus listed once, in order
        // of first appearance.
        if (winAnsiCode(c) >= 0 || polices->couvre(c) || !vus.insert(c).second) continue;
        detail::appendUtf8(out.emplace_back(), c);
    }
    return out;
}

// The test runs on the folded text, so "≈ 5" does not call for the fonts, as it can print as "~
// 5", while a Cyrillic name does. An Arabic frame needs them whatever the request contains,
// because its labels are Arabic.
bool besoinPolices(const Demande& d) {
    return langueCadre(d) == "ar" || !fitsWinAnsi(toutLeTexte(d, normaliser));
}

// The lighter of the two normalisers, for notes set with the shipped fonts: symbols such as ≤ or √
// stay as they are. Only unusual spaces are unified, and invisible characters such as zero-width
// marks, direction controls and soft hyphens are dropped.
std::string normaliserUnicode(const std::string& text) {
    std::string out;
    for (const char32_t c : detail::decodeUtf8(text)) {
        // U+202F is not in this list and passes unchanged, whereas normaliser turns it into
        // U+00A0.
        if (c == 0x2009 || c == 0x2007 || c == 0x2060 || (c >= 0x2000 && c <= 0x200A) || c == 0x3000) ajouter(out, 0xA0);
        else if ((c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF || c == 0xAD || c == 0x061C) continue;
        else ajouter(out, c);
    }
    return out;
}

// Rewrites common symbols in characters that the standard fonts have: "√2 ≤ 1,5" becomes "racine
// de 2 <= 1,5". The text can grow, so it must be measured after this step. Characters without a
// rule pass through even if WinAnsi lacks them; caracteresNonImprimables is what reports those.
std::string normaliser(const std::string& text) {
    std::string out;
    for (const char32_t c : detail::decodeUtf8(text)) {
        // The target is the no-break space, which WinAnsi has, so a thin space grouping digits
        // still appears as a space.
        if (c == 0x202F || c == 0x2009 || c == 0x2007 || c == 0x2060 || (c >= 0x2000 && c <= 0x200A) || c == 0x3000) ajouter(out, 0xA0);
        else if (c == 0x2011 || c == 0x2012 || c == 0x2013 || c == 0x2212) out += '-';
        else if (c == 0x03C0) out += "pi";
        else if (c == 0x2248) out += "~";
        else if (c == 0x221A) out += "racine de ";
        else if (c == 0x2264) out += "<=";
        else if (c == 0x2265) out += ">=";
        else if (c == 0x2260) out += "!=";
        else if (c == 0x2044) out += "/";
        else if ((c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF || c == 0xAD) continue;
        else ajouter(out, c);
    }
    return out;
}

// Hashes the tool, subject, assumptions, steps, result and reference, and keeps the first 8 bytes
// as 16 hexadecimal digits. Date, author, caution and language are left out, so the same
// calculation issued on another day or in another frame keeps its fingerprint. Any change to the
// keys, their order or the array layout gives a different fingerprint for the same content, and
// earlier notes would no longer match.
std::string empreinte(const Demande& d) {
    // Keys in a fixed order: an ordered JSON object, serialised as the page's JSON would be.
    nlohmann::ordered_json j;
    j["outil"] = d.outil;
    j["objet"] = d.objet;
    j["h"] = nlohmann::ordered_json::array();
    // Each assumption is an array whose last element is the saisie flag, so the same value counts
    // differently when it was entered and when it was merely proposed.
    for (const auto& h : d.hypotheses) j["h"].push_back({h.libelle, h.valeur, h.unite, h.saisie});
    j["e"] = nlohmann::ordered_json::array();
    for (const auto& e : d.etapes) j["e"].push_back({e.libelle, e.expression, e.resultat, e.unite});
    j["r"] = {d.resultat.libelle, d.resultat.valeur, d.resultat.unite};
    // The key is written even without a reference, so the object has the same six keys in each
    // note.
    j["ref"] = d.reference.value_or("");
    const auto digest = core::sha256(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // High half of the byte first, then the low half: 0x3F gives "3F".
    for (int i = 0; i < 8; ++i) out += hex[digest[i] >> 4], out += hex[digest[i] & 15];
    return out;
}

// Builds an ASCII name from the tool and the date. "Béton & acier (2)" on 7 March 2025 gives
// "note-de-calcul-beton-acier-2-20250307.pdf": é loses its accent, " & " shrinks to one hyphen,
// and the hyphen left by the closing parenthesis is trimmed.
std::string nomFichier(const Demande& d) {
    // Letters of U+00C0–U+017F without their accents ("-" where no plain letter underlies).
    static const char* const kSansAccent =
        "AAAAAA-CEEEEIIII-NOOOOO--UUUUY--aaaaaa-ceeeeiiii-nooooo--uuuuy-yAaAaAaCcCcCcCcDd--EeEeEeEeEeGgGgGgGgHh--IiIiIiIiI---"
        "JjKk-LlLlLl----NnNnNn---OoOoOo--RrRrRrSsSsSsSsTtTt--UuUuUuUuUuUuWwYyYZzZzZz-";
    std::string slug;
    for (char32_t c : detail::decodeUtf8(d.outil)) {
        // The table needs exactly 192 entries, one for each code point from U+00C0 to U+017F, or
        // this index would shift or run past its end. The step comes before the lowercase one
        // because É first becomes "E" and only then "e".
        if (c >= 0xC0 && c <= 0x17F) c = char32_t(kSansAccent[c - 0xC0]);
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        const bool garde = (c >= 'a' && c <= 'z') || chiffre(c);
        // Narrowing to char loses nothing, as only ASCII letters and digits are kept. Anything
        // else adds a hyphen, but not at the start and not after another, so runs collapse into
        // one.
        if (garde) slug += char(c);
        else if (!slug.empty() && slug.back() != '-') slug += '-';
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    // The slug is pure ASCII by now, so cutting at 40 bytes cannot split a character. The cut can
    // fall right after a hyphen, which is why the trim is repeated below.
    if (slug.size() > 40) slug.resize(40);
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    // Reached when the tool's name has no usable letter or digit, for instance one written wholly
    // in Arabic.
    if (slug.empty()) slug = "note";
    return "note-de-calcul-" + slug + "-" + std::to_string(d.annee) + deuxChiffres(d.mois) + deuxChiffres(d.jour) + ".pdf";
}

// Works with a cursor y that runs down the current page; the lambdas below draw at it, move it and
// open pages. Block heights are fixed by hand, so a change to a drawn height must be matched in
// the place() call before it and in the step added to y after it.
Bytes composerNote(const Demande& d, const std::string& id, const PolicesLivrees* polices) {
    // Shipped fonts are used only if they are present and the request needs them. This one flag
    // then decides the normaliser, the fonts attached to the pages and whether an Arabic frame is
    // possible, so the three always agree.
    const bool avecPolices = polices && polices->presentes() && besoinPolices(d);
    // The Arabic frame needs the shipped fonts; without them an Arabic note keeps the English
    // frame and its notice.
    std::string langue = langueCadre(d);
    // A request for "ar-EG" with no frame of its own gives "ar", right to left, when the fonts are
    // available; otherwise it becomes "en", left to right, with the notice. The notice and
    // direction are worked out after this line because they depend on its outcome.
    if (langue == "ar" && !avecPolices) langue = "en";
    const bool avis = d.locale.rfind("ar", 0) == 0 && langue != "ar";
    const bool rtl = langue == "ar";
    const auto& tables = cadres();
    // A language without a table takes the French labels, so the at() inside Cadre is reached with
    // a real table in every case.
    const Cadre& L = tables.count(langue) ? tables.at(langue) : tables.at("fr");
    const std::string date = dateAffichee(d, L["dateFmt"]);
    const std::string sceau = empreinte(d);
    // Text must pass through N before it is drawn or measured. titre and paragraphe call it
    // themselves and take raw text; ligne, tableau and the direct page() calls expect text already
    // normalised.
    const auto N = [avecPolices](const std::string& s) { return avecPolices ? normaliserUnicode(s) : normaliser(s); };
    // One copy of the fonts is shared by all the pages, and a null pointer stands for the standard
    // fonts.
    const std::shared_ptr<const PolicesLivrees> jeu =
        avecPolices ? std::make_shared<const PolicesLivrees>(*polices) : nullptr;

    // M is the margin on the left, right and top, W the width between the side margins, and B the
    // lowest y for content. On A4 that makes W 174 mm and B 277 mm from the top; the 20 mm below B
    // are kept for the footer.
    const double M = mm(18), W = A4.w - 2 * M, B = A4.h - mm(20);
    auto nouvellePage = [&jeu] {
        Page p(A4);
        p.polices = jeu;
        return p;
    };
    std::vector<Page> pages(1, nouvellePage());
    double y = M;
    // Looked up anew at each use, because adding a page can move the vector's storage. Do not keep
    // a Page& across place, paragraphe or tableau, any of which may open a page.
    auto page = [&]() -> Page& { return pages.back(); };
    // Returns the starting height on the new page without touching y; the caller has to store it.
    auto nouvelle = [&]() {
        pages.push_back(nouvellePage());
        return M;
    };
    // To be called before drawing a block that must not be split, with its full height. A block
    // that ends exactly at B still fits.
    auto place = [&](double h) {
        if (y + h > B) y = nouvelle();
    };
    // Text that starts at x in a left-to-right note ends as far from the right margin in a
    // right-to-left one; alignments swap sides.
    const auto miroir = [rtl](Align a) { return !rtl ? a : a == Align::Left ? Align::Right : a == Align::Right ? Align::Left : a; };
    // In a right-to-left note the box starts at M and its width shrinks as x grows: x = M gives
    // the full W, x = M + 12 gives W - 12, which ends 12 points before the right margin.
    auto ligne = [&](double x, double y0, const std::string& text, TextOptions o) {
        if (rtl) {
            o.width = M + W - x;
            o.align = Align::Right;
            x = M;
        }
        page().text(x, y0, text, o);
    };
    // Unlike ligne, this wraps and may continue on further pages. The frame is rebuilt at each
    // call, since the page index and y have moved since the last one; y then takes the height
    // where the text ended.
    auto paragraphe = [&](const std::string& text, TextOptions o) {
        if (rtl) o.align = Align::Right;
        FlowFrame f{pages, pages.size() - 1, M, y, W, B, nouvelle};
        y = flowText(f, N(text), o).y;
    };
    TextOptions gris95{.size = 9.5, .color = kGris};
    int section = 0;
    // The heading itself uses 39 of the 64 points reserved (10 + 17 + 12); the other 25 keep it
    // from standing alone at the foot of a page. Numbers come from a counter, so the scope section
    // is 6 with a caution and 5 without, leaving no gap.
    auto titre = [&](const std::string& label) {
        place(64);
        y += 10;
        ligne(M, y, std::to_string(++section) + ". " + N(label), {.size = 12, .bold = true, .color = kEncre});
        y += 17;
        page().line(M, y, M + W, y, {.color = kAccent, .lw = 1.1});
        y += 12;
    };
    // Both lists are taken by value because they are reversed in place for right-to-left notes.
    // Columns and cells must be reversed together, or values would land under the wrong heading:
    // Item, Value, Unit becomes Unit, Value, Item in the header and in each row.
    auto tableau = [&](std::vector<Column> colonnes, std::vector<std::vector<std::string>> lignes) {
        if (rtl) {
            // Columns read from the right.
            std::reverse(colonnes.begin(), colonnes.end());
            for (Column& c : colonnes) c.align = miroir(c.align);
            for (auto& l : lignes) std::reverse(l.begin(), l.end());
        }
        TableOptions t;
        t.columns = std::move(colonnes);
        t.rows = std::move(lignes);
        t.x = M, t.y = y, t.width = W, t.size = 9.5, t.bottom = B;
        // This callback only makes a page and returns it, whereas nouvelle, given to flowText,
        // also appends it to pages. The two are not interchangeable.
        t.newPage = nouvellePage;
        t.onNewPage = [M](Page&) { return M; };
        y = drawTable(pages, t).y;
    };

    // 1. Header band.
    page().rect(M, y, W, 46, {.fill = kBandeau});
    {
        // The tool's name and the date share one line and one box, inset by 12 points on both
        // sides; only their alignment sets them apart, and miroir swaps it for Arabic.
        TextOptions o{.size = 17, .bold = true, .color = kEncre};
        o.width = W - 24, o.align = miroir(Align::Left);
        page().text(M + 12, y + 15, N(L["titre"]), o);
        TextOptions g = gris95;
        g.width = W - 24, g.align = miroir(Align::Left);
        page().text(M + 12, y + 34, N(L["outil"] + L["pp"] + d.outil), g);
        g.align = miroir(Align::Right);
        page().text(M + 12, y + 34, N(L["etablie"] + " " + date), g);
    }
    // The 46 points of the band plus a gap of 16.
    y += 62;

    if (avis) {
        paragraphe(kAvisArabe, {.size = 8.5, .color = kGris});
        y += 8;
    }
    ligne(M, y, N(L["objet"]), {.size = 9, .bold = true, .color = kGris});
    y += 13;
    paragraphe(d.objet, {.size = 11.5, .color = kEncre});
    y += 6;
    if (d.etabliPar) {
        place(16);
        ligne(M, y, N(L["par"] + L["pp"] + *d.etabliPar), gris95);
        y += 14;
    }

    // Assumptions: what the user entered, then what the tool proposed.
    titre(L["h"]);
    // Two passes over the same list, entered values first. A group with no rows prints neither its
    // label nor a table.
    for (const bool saisies : {true, false}) {
        std::vector<std::vector<std::string>> lignes;
        // One value that does not look numeric changes the whole column: "12,5" with "C25/30"
        // gives a wider, left-aligned column (2.2 instead of 1.4), since right alignment only
        // helps when figures line up. The test reads the raw value, not its printed form.
        bool nombres = true;
        for (const auto& h : d.hypotheses)
            if (h.saisie == saisies) {
                lignes.push_back({N(h.libelle), N(h.valeur), N(h.unite)});
                nombres = nombres && numerique(h.valeur);
            }
        if (lignes.empty()) continue;
        // Keeps the group's label on the same page as the start of its table.
        place(46);
        ligne(M, y, N(L[saisies ? "hSaisies" : "hDefauts"]), {.size = 9, .bold = true, .color = kGris});
        y += 14;
        tableau({{N(L["colLib"]), 3, Align::Left},
                 {N(L["colVal"]), nombres ? 1.4 : 2.2, nombres ? Align::Right : Align::Left},
                 {N(L["colUni"]), 1, Align::Left}},
                std::move(lignes));
        y += 12;
    }

    titre(L["calc"]);
    {
        std::vector<std::vector<std::string>> lignes;
        // Joins each step into one cell, such as "3 × 4 = 12 m²". The parentheses around the unit
        // are needed because ?: binds more loosely than +, and an empty unit leaves no trailing
        // space.
        for (const auto& e : d.etapes)
            lignes.push_back({N(e.libelle), N(e.expression + " = " + e.resultat + (e.unite.empty() ? "" : " " + e.unite))});
        tableau({{N(L["colEtape"]), 2, Align::Left}, {N(L["colCalcul"]), 3.6, Align::Left}}, std::move(lignes));
        y += 10;
    }

    titre(L["res"]);
    // Covers the box of 40 points and the gap of 6 that follows, so frame, label and value stay on
    // one page.
    place(46);
    page().rect(M, y, W, 40, {.fill = "#ffffff", .stroke = kAccent, .lw = 1.2});
    // Label and value sit higher than a baseline reading of the layout would put them: the
    // composer places text by the top of its line, and a 15-point value at y + 32 would hang
    // below the 40-point box.
    {
        TextOptions g = gris95;
        g.width = W - 24, g.align = miroir(Align::Left);
        page().text(M + 12, y + 7, N(d.resultat.libelle), g);
        TextOptions v{.size = 15, .bold = true, .color = kAccent};
        v.width = W - 24, v.align = miroir(Align::Left);
        page().text(M + 12, y + 20, N(d.resultat.valeur + (d.resultat.unite.empty() ? "" : " " + d.resultat.unite)), v);
    }
    y += 46;

    titre(L["ref"]);
    // When no reference was given, the note says so openly instead of dropping the section.
    paragraphe(d.reference ? *d.reference : L["sansNorme"], {.size = 10, .color = kEncre});
    y += 4;

    if (d.prudence) {
        titre(L["reserve"]);
        TextOptions o{.size = 10, .color = kEncre};
        o.align = miroir(Align::Left);
        const std::string text = N(*d.prudence);
        // Measured with the same width, text and options as the wrap call below, or the background
        // would not match the text. The 18 points are 9 above and 9 below. The background is drawn
        // first because later drawing covers earlier drawing.
        const double h = page().measure(W - 24, text, o) + 18;
        place(h);
        page().rect(M, y, W, h, {.fill = kPrudence});
        page().wrap(M + 12, y + 9, W - 24, text, o);
        y += h + 6;
    }

    titre(L["portee"]);
    paragraphe(L["corps"], {.size = 9.5, .color = kEncre});
    y += 6;
    paragraphe(L["confid"], gris95);
    y += 6;
    paragraphe(L["empreinte"] + L["pp"] + sceau, gris95);
    paragraphe(L["empreinteNote"], {.size = 8.5, .color = kGris});
    y += 4;

    // Signature block: name under the first rule, signature and date under the second (the
    // first is on the right in a right-to-left note).
    place(62);
    y += 12;
    // Two equal halves with 20 points between them, together as wide as the text.
    const double demi = (W - 20) / 2;
    page().line(M, y + 34, M + demi, y + 34, {.color = kFilet});
    page().line(M + demi + 20, y + 34, M + W, y + 34, {.color = kFilet});
    {
        TextOptions o{.size = 8.5, .color = kGris};
        o.width = demi, o.align = miroir(Align::Left);
        // The starting points swap for Arabic, so the name comes first in reading order in both
        // directions.
        page().text(rtl ? M + demi + 20 : M, y + 46, N(L["nom"]), o);
        page().text(rtl ? M : M + demi + 20, y + 46, N(L["sign"] + " — " + L["date"]), o);
    }

    // Footer on every page, once the count is known.
    const std::string pied = N(d.outil + " — " + date + " — " + sceau);
    // A second pass, because "Page 1 of 3" cannot be written while pages are still being added.
    // The rule at 15 mm and the text at 10 mm from the bottom lie under the limit B that the
    // content keeps to.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Page& p = pages[i];
        p.line(M, p.h - mm(15), M + W, p.h - mm(15), {.color = kFilet, .lw = 0.5});
        TextOptions o{.size = 7.5, .color = kGris};
        o.width = W, o.align = miroir(Align::Left);
        p.text(M, p.h - mm(10), pied, o);
        o.align = miroir(Align::Right);
        p.text(M, p.h - mm(10), N(L["page"] + " " + std::to_string(i + 1) + " " + L["sur"] + " " + std::to_string(pages.size())), o);
    }

    // The metadata is normalised like the visible text. The language is the one left after the
    // Arabic fallback, so an Arabic request set in the English frame is marked "en".
    PdfOptions opts;
    opts.title = N(L["titre"] + " — " + d.outil);
    opts.subject = N(d.objet);
    opts.author = d.etabliPar ? N(*d.etabliPar) : "";
    opts.lang = langue;
    opts.id = id;
    return buildPdf(pages, opts);
}

}  // namespace quorix::pdf::note
