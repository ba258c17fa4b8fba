/*
 * Builds a table of made-up rows from a request, then writes it as CSV, JSON or SQL.
 * genererDonnees checks the request, hashes the seed text into one Mulberry32 state and fills the
 * rows field by field; the three writers only read the finished table and use each cell's type to
 * decide what gets quoted. The draws come from that single generator, so their order and number
 * are part of the output: adding, removing or moving one shifts the values drawn after it. The
 * word lists are indexed by those draws, so their order and length matter too.
 */
#include "engine.h"

#include <engine.h>  // tools/core's EngineError and Json, beside this folder's "engine.h"

#include "caracteres.h"
#include "utm.h"

#include <cstdio>
#include <map>

namespace quorix::text {

using engine::EngineError;
using engine::Json;

namespace {

// ---- Lists ----------------------------------------------------------------------------------

constexpr const char* kPrenoms[30] = {
    "Sofia", "Marc", "Léa",   "Youssef", "Camille", "Amine",   "Julie", "Karim", "Anaïs",   "Thomas",
    "Nadia", "Lucas", "Fatima", "Antoine", "Inès",   "Mehdi",   "Élodie", "Samir", "Chloé",  "Bilal",
    "Manon", "Hugo", "Salma", "Nicolas", "Assia",   "Pierre",  "Yasmine", "Julien", "Rania", "Olivier"};

// Drawn by position with g.entier(30): reordering the names changes the rows an existing seed
// gives, and that 30 has to follow the array's length.
constexpr const char* kNoms[30] = {
    "Bernard", "Alaoui", "Dupont", "Benali", "Martin", "Haddad",   "Lefevre", "Cherkaoui", "Moreau", "Idrissi",
    "Dubois",  "Nasri",  "Girard", "Belkacem", "Roux", "Amrani",   "Fontaine", "Ziani",    "Leroy",  "Sabri",
    "Mercier", "Berrada", "Blanc", "Ouali",  "Perrin", "Tazi",     "Robin",   "Fassi",     "Gauthier", "Kabbaj"};

struct Ville {
    const char* nom;
    const char* code;
};
constexpr Ville kVilles[15] = {
    {"Bruxelles", "1000"}, {"Anvers", "2000"},   {"Liège", "4000"},      {"Gand", "9000"},     {"Charleroi", "6000"},
    {"Paris", "75001"},    {"Lyon", "69001"},    {"Marseille", "13001"}, {"Lille", "59000"},   {"Nantes", "44000"},
    {"Casablanca", "20000"}, {"Rabat", "10000"}, {"Tanger", "90000"},    {"Marrakech", "40000"}, {"Fès", "30000"}};

// RFC 2606 reserves these for examples: no mail sent to them reaches anyone.
constexpr const char* kDomaines[3] = {"example.org", "example.com", "example.net"};

// What changes with the page's language. `adresse` places the house number {n} and the
// street {rue} as the country writes them.
struct Langue {
    // Parallel to kChampsDonnees: entry i names the column of field i, so a field inserted there
    // needs its name at the same place in each language. A list that is too short still compiles
    // and ends in null pointers.
    const char* colonnes[18];
    // These three lists are drawn with g.entier(10) and the statuses with g.entier(5) whatever the
    // language. Equal lengths let one seed pick the same positions in each locale, so only the
    // wording changes.
    const char* rues[10];
    const char* societes[10];
    const char* produits[10];
    const char* statuts[5];
    const char* adresse;
};

const std::map<std::string, Langue>& langues() {
    static const std::map<std::string, Langue> l = {
        {"fr",
         {{"id", "uuid", "prenom", "nom", "email", "telephone", "societe", "adresse", "ville", "code_postal",
           "date_naissance", "date", "iban", "produit", "montant", "quantite", "statut", "actif"},
          {"rue des Lilas", "avenue de la Gare", "boulevard Victor-Hugo", "rue du Moulin", "place de l'Église",
           "chemin des Vignes", "rue de la République", "allée des Tilleuls", "impasse du Lavoir", "quai de la Loire"},
          {"Atelier Boréal", "Vasseur & Fils", "Nordis Conseil", "Les Vergers d'Aubin", "Transports Lemaire",
           "Studio Pixelune", "Boulangerie du Centre", "Cabinet Orée", "Menuiserie Valette", "Épicerie Saveurs d'Ici"},
          {"Chaise en chêne", "Lampe de bureau", "Carnet A5", "Tasse en grès", "Sac à dos 20 L", "Casque audio",
           "Théière en fonte", "Coussin en lin", "Stylo-plume", "Plaid en laine"},
          {"en attente", "validée", "expédiée", "livrée", "annulée"},
          "{n} {rue}"}},
        {"en",
         {{"id", "uuid", "first_name", "last_name", "email", "phone", "company", "address", "city", "postal_code",
           "birth_date", "date", "iban", "product", "amount", "quantity", "status", "active"},
          {"Station Road", "High Street", "Mill Lane", "Church Street", "Park Avenue", "Orchard Way", "King's Road",
           "Victoria Street", "Linden Close", "Riverside Walk"},
          {"Boreal Workshop", "Vasseur & Sons", "Nordis Consulting", "Aubin Orchards", "Lemaire Transport",
           "Pixelune Studio", "Central Bakery", "Oree Partners", "Valette Joinery", "Local Flavours Grocery"},
          {"Oak chair", "Desk lamp", "A5 notebook", "Stoneware mug", "20 L backpack", "Headphones", "Cast-iron teapot",
           "Linen cushion", "Fountain pen", "Wool throw"},
          {"pending", "confirmed", "shipped", "delivered", "cancelled"},
          "{n} {rue}"}},
        {"es",
         {{"id", "uuid", "nombre", "apellido", "email", "telefono", "empresa", "direccion", "ciudad", "codigo_postal",
           "fecha_nacimiento", "fecha", "iban", "producto", "importe", "cantidad", "estado", "activo"},
          {"calle Mayor", "avenida de la Estación", "calle del Molino", "plaza de la Iglesia", "camino de las Viñas",
           "calle de los Tilos", "paseo del Río", "calle Real", "avenida de la Constitución", "calle del Sol"},
          {"Taller Boreal", "Vasseur e Hijos", "Nordis Consultores", "Huertos de Aubin", "Transportes Lemaire",
           "Estudio Pixelune", "Panadería del Centro", "Despacho Orée", "Carpintería Valette", "Ultramarinos Sabores de Aquí"},
          {"Silla de roble", "Lámpara de escritorio", "Cuaderno A5", "Taza de gres", "Mochila de 20 L", "Auriculares",
           "Tetera de hierro fundido", "Cojín de lino", "Pluma estilográfica", "Manta de lana"},
          {"pendiente", "validado", "enviado", "entregado", "cancelado"},
          "{rue}, {n}"}},
        {"de",
         {{"id", "uuid", "vorname", "nachname", "email", "telefon", "firma", "adresse", "stadt", "postleitzahl",
           "geburtsdatum", "datum", "iban", "produkt", "betrag", "menge", "status", "aktiv"},
          {"Bahnhofstraße", "Hauptstraße", "Mühlenweg", "Kirchplatz", "Lindenallee", "Gartenstraße", "Schulstraße",
           "Am Weinberg", "Rosenweg", "Uferstraße"},
          {"Werkstatt Boreal", "Vasseur & Söhne", "Nordis Beratung", "Obstgärten Aubin", "Spedition Lemaire",
           "Studio Pixelune", "Bäckerei am Markt", "Kanzlei Orée", "Schreinerei Valette", "Feinkost Heimatgeschmack"},
          {"Eichenstuhl", "Schreibtischlampe", "Notizbuch A5", "Steingutbecher", "Rucksack 20 L", "Kopfhörer",
           "Teekanne aus Gusseisen", "Leinenkissen", "Füllfederhalter", "Wolldecke"},
          {"ausstehend", "bestätigt", "versandt", "geliefert", "storniert"},
          "{rue} {n}"}},
        {"pt",
         {{"id", "uuid", "nome", "apelido", "email", "telefone", "empresa", "morada", "cidade", "codigo_postal",
           "data_nascimento", "data", "iban", "produto", "montante", "quantidade", "estado", "ativo"},
          {"rua das Flores", "avenida da Estação", "rua do Moinho", "largo da Igreja", "caminho das Vinhas",
           "rua da República", "travessa das Tílias", "rua Direita", "avenida do Rio", "rua do Sol"},
          {"Oficina Boreal", "Vasseur & Filhos", "Nordis Consultoria", "Pomares de Aubin", "Transportes Lemaire",
           "Estúdio Pixelune", "Padaria do Centro", "Gabinete Orée", "Carpintaria Valette", "Mercearia Sabores Daqui"},
          {"Cadeira de carvalho", "Candeeiro de secretária", "Caderno A5", "Caneca de grés", "Mochila de 20 L",
           "Auscultadores", "Bule de ferro fundido", "Almofada de linho", "Caneta de tinta permanente", "Manta de lã"},
          {"pendente", "validada", "expedida", "entregue", "cancelada"},
          "{rue}, {n}"}},
        // Column names stay Latin on the Arabic page: they become SQL identifiers.
        {"ar",
         {{"id", "uuid", "first_name", "last_name", "email", "phone", "company", "address", "city", "postal_code",
           "birth_date", "date", "iban", "product", "amount", "quantity", "status", "active"},
          {"شارع المحطة", "شارع النخيل", "شارع الطاحونة", "ساحة المسجد", "طريق الكروم", "شارع الجمهورية",
           "زنقة الزيتون", "شارع البحر", "درب الورد", "شارع الحرية"},
          {"ورشة بوريال", "فاسور وأبناؤه", "نورديس للاستشارات", "بساتين أوبان", "نقليات لومير", "استوديو بيكسلون",
           "مخبزة الوسط", "مكتب أوري", "نجارة فاليت", "بقالة نكهات محلية"},
          {"كرسي من خشب البلوط", "مصباح مكتب", "دفتر A5", "كوب فخاري", "حقيبة ظهر 20 لترًا", "سماعات رأس",
           "إبريق شاي من الحديد الزهر", "وسادة من الكتان", "قلم حبر", "غطاء من الصوف"},
          {"قيد الانتظار", "مؤكد", "تم الشحن", "تم التسليم", "ملغى"},
          "{n} {rue}"}},
    };
    return l;
}

// ---- Dates ----------------------------------------------------------------------------------

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long joursDepuisEpoque(int a, unsigned m, unsigned j) {
    // The year is counted from March, which puts the leap day at its end: January and February
    // belong to the year before.
    a -= m <= 2;
    const long ere = (a >= 0 ? a : a - 399) / 400;
    const unsigned ae = unsigned(a - ere * 400);
    // Day within the March-based year. March is month 0, and (153 × month + 2) / 5 gives the days
    // before a month: 0 for March, 31 for April, 61 for May. The −3 wraps around in unsigned
    // arithmetic and still gives the right month.
    const unsigned aj = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + j - 1;
    const unsigned ea = ae * 365 + ae / 4 - ae / 100 + aj;
    // 400 years have 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. For
    // 2026-03-01: 5 × 146097 + 9496 − 719468 = 20513.
    return ere * 146097 + long(ea) - 719468;
}

std::string dateIso(long jours) {
    jours += 719468;
    const long ere = (jours >= 0 ? jours : jours - 146096) / 146097;
    const unsigned je = unsigned(jours - ere * 146097);
    // Takes the leap days out before dividing by 365; otherwise they would pile up and push dates
    // into the next year.
    const unsigned ae = (je - je / 1460 + je / 36524 - je / 146096) / 365;
    const unsigned aj = je - (365 * ae + ae / 4 - ae / 100);
    const unsigned mp = (5 * aj + 2) / 153;
    const unsigned j = aj - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const long a = long(ae) + ere * 400 + (m <= 2);
    char buf[32];  // room for any year a long holds
    std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", a, m, j);
    return buf;
}

long lireAujourdhui(const std::string& iso) {
    int a = 0;
    unsigned m = 0, j = 0;
    char reste = 0;
    // The length of 10 and the final %c, which must find nothing, refuse trailing text. Days up to
    // 31 pass here whatever the month.
    if (iso.size() != 10 || std::sscanf(iso.c_str(), "%4d-%2u-%2u%c", &a, &m, &j, &reste) != 3 || a < 1900 ||
        a > 9999 || m < 1 || m > 12 || j < 1 || j > 31)
        throw EngineError("argument", "Date du jour attendue au format AAAA-MM-JJ.", {{"champ", "aujourdhui"}});
    const long jours = joursDepuisEpoque(a, m, j);
    // The round trip also refuses spellings that sscanf tolerates: "2026- 3-01" has ten characters
    // and parses, but comes back as "2026-03-01".
    if (dateIso(jours) != iso)  // 31 February would come back as 3 March
        throw EngineError("argument", "Date du jour attendue au format AAAA-MM-JJ.", {{"champ", "aujourdhui"}});
    return jours;
}

std::string deuxChiffres(unsigned n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", n % 100);
    return buf;
}

std::string remplacer(std::string modele, const std::string& cle, const std::string& valeur) {
    const std::size_t p = modele.find(cle);
    if (p != std::string::npos) modele.replace(p, cle.size(), valeur);
    return modele;
}

// A name as the local part of an address: lower case, no accents ("Élodie" → "elodie").
std::string plie(const std::string& nom) { return normaliserValeurUtm(nom, OptionsUtm{}); }

// The type set here decides how the JSON and SQL writers treat the cell: text is quoted and
// escaped, a number is written bare.
Cellule texte(std::string s) { return {Cellule::Type::Texte, std::move(s)}; }
Cellule entier(long n) { return {Cellule::Type::Entier, std::to_string(n)}; }

}  // namespace

// The state only advances by an odd constant modulo 2³², so it takes all 2³² values before
// repeating; the mixing works on a copy and never feeds back into it. The unsigned wraparound is
// part of the algorithm: a wider type would give other draws.
std::uint32_t Mulberry32::suivant32() {
    etat_ += 0x6D2B79F5u;
    std::uint32_t t = etat_;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return t ^ (t >> 14);
}

std::uint32_t graineDonnees(std::string_view texte) {
    std::uint32_t h = 2166136261u;
    for (char32_t c : decoderUtf8(texte)) {
        // Above U+FFFF only the high surrogate is hashed: U+1F600 gives 0xD800 + (0xF600 >> 10) =
        // 0xD83D. Characters that share it give the same hash.
        const std::uint32_t unite = c > 0xFFFF ? 0xD800 + ((c - 0x10000) >> 10) : c;
        h ^= unite;
        h *= 16777619u;
    }
    return h;
}

std::string clesIban(std::string_view pays, std::string_view bban) {
    // Country and "00" moved to the end, letters as numbers (A = 10 … Z = 35), then 98 − mod 97,
    // the remainder carried digit by digit so no length overflows.
    std::string chiffres;
    auto ajouter = [&](char c) {
        if (c >= 'A' && c <= 'Z') chiffres += std::to_string(c - 'A' + 10);
        else chiffres += c;
    };
    for (char c : bban) ajouter(c);
    for (char c : pays) ajouter(c);
    chiffres += "00";
    unsigned reste = 0;
    for (char c : chiffres) reste = (reste * 10 + unsigned(c - '0')) % 97;
    // The remainder is 0 to 96, so the check digits run from 02 to 98.
    return deuxChiffres(98 - reste);
}

std::string cleRib(std::string_view banque, std::string_view guichet, std::string_view compte) {
    // Each code read as a number, letters first turned into their digit, the remainder carried
    // digit by digit: 89 × bank + 15 × branch + 3 × account, mod 97.
    auto reste = [](std::string_view code) {
        unsigned r = 0;
        for (char c : code) {
            unsigned v = 0;
            if (c >= '0' && c <= '9') v = unsigned(c - '0');
            else if (c >= 'A' && c <= 'Z') v = unsigned(c - 'A') % 9 + 1 + (c >= 'S' ? 1 : 0);
            r = (r * 10 + v) % 97;
        }
        return r;
    };
    // Bank 99999 leaves 89, so with branch 00001 and account 00000000002 the sum is 7921 + 15 + 6
    // = 7942, which is 85 mod 97: key 12.
    const unsigned somme = (89 * reste(banque) + 15 * reste(guichet) + 3 * reste(compte)) % 97;
    return deuxChiffres(97 - somme);
}

// Refuses a bad request before drawing anything, then works row by row. For a given choice of
// fields each row uses the same number of draws, so a larger row count keeps the earlier rows and
// only adds new ones. d.format is not read here: the caller picks the writer.
TableDonnees genererDonnees(const DemandeDonnees& d) {
    if (d.lignes < 1 || d.lignes > 5000)
        throw EngineError("lignesHorsBornes", "Nombre de lignes : de 1 à 5 000.", {{"min", 1}, {"max", 5000}});
    // A key given twice sets the same flag again, and the order of the request is lost: columns
    // and cells follow kChampsDonnees.
    bool coche[std::size(kChampsDonnees)] = {};
    for (const auto& c : d.champs) {
        std::size_t i = 0;
        while (i < std::size(kChampsDonnees) && c != kChampsDonnees[i]) ++i;
        if (i == std::size(kChampsDonnees))
            throw EngineError("argument", "Champ inconnu : " + c + ".", {{"champ", "champs"}, {"value", c}});
        coche[i] = true;
    }
    // The keys tested below must be spelled as in kChampsDonnees: a wrong one would answer false
    // and leave each row one cell shorter than the header.
    auto a = [&](const char* cle) {
        for (std::size_t i = 0; i < std::size(kChampsDonnees); ++i)
            if (std::string_view(cle) == kChampsDonnees[i]) return coche[i];
        return false;
    };
    if (d.champs.empty()) throw EngineError("aucunChamp", "Choisissez au moins un champ.");
    const auto it = langues().find(d.locale);
    const Langue& L = it != langues().end() ? it->second : langues().at("fr");
    // Parsed only when the recent date is asked, so other requests may leave the day empty.
    const long aujourdhui = a("date") ? lireAujourdhui(d.aujourdhui) : 0;

    TableDonnees t;
    // The name goes into the SQL unquoted, so other characters are dropped byte by byte: "données
    // 1" becomes "donnes1".
    for (char c : d.table)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') t.table += c;
    if (t.table.empty()) t.table = "clients";
    // An unquoted SQL name cannot start with a digit: "3ventes" becomes "_3ventes". The fallback
    // above guarantees a first character to read.
    if (t.table[0] >= '0' && t.table[0] <= '9') t.table.insert(t.table.begin(), '_');
    for (std::size_t i = 0; i < std::size(kChampsDonnees); ++i)
        if (coche[i]) t.colonnes.push_back(L.colonnes[i]);

    Mulberry32 g(graineDonnees(d.graine));
    t.lignes.reserve(std::size_t(d.lignes));
    for (int n = 1; n <= d.lignes; ++n) {
        std::vector<Cellule> l;
        // Reset for each row, these names serve the e-mail address when their field is not asked.
        // With only the first name asked, Sofia gives an address that begins with "sofia.exemple".
        std::string prenom = "test", nom = "exemple";
        int ville = -1;
        if (a("id")) l.push_back(entier(n));
        if (a("uuid")) {
            static const char* hex = "0123456789abcdef";
            std::string u;
            for (int i = 0; i < 32; ++i) {
                // A digit is drawn at each of the 32 positions, even at 12 where it is dropped, so
                // a UUID costs 32 draws.
                const std::uint32_t chiffre = g.entier(16);
                if (i == 8 || i == 12 || i == 16 || i == 20) u += '-';
                // Position 12 holds the version, 4, and position 16 the variant, one of 8, 9, a or
                // b: a draw of 13 gives 13 & 3 = 1, so 9.
                u += i == 12 ? '4' : i == 16 ? "89ab"[chiffre & 3] : hex[chiffre];
            }
            l.push_back(texte(u));
        }
        // The assignment inside the call keeps the drawn name for the e-mail address, which must
        // therefore come later.
        if (a("prenom")) l.push_back(texte(prenom = kPrenoms[g.entier(30)]));
        if (a("nom")) l.push_back(texte(nom = kNoms[g.entier(30)]));
        if (a("email")) {
            // Drawn in its own statement because C++ does not fix the order in which the operands
            // of + are evaluated: two draws in one expression could swap between compilers. The
            // house number below is kept apart for the same reason.
            const std::uint32_t numero = 10 + g.entier(90);
            l.push_back(texte(plie(prenom) + "." + plie(nom) + std::to_string(numero) + "@" + kDomaines[g.entier(3)]));
        }
        if (a("telephone")) {
            // +33 6 39 98 is set aside for fiction: no subscriber ever holds these numbers.
            const std::uint32_t p1 = g.entier(100), p2 = g.entier(100);
            l.push_back(texte("+33 6 39 98 " + deuxChiffres(p1) + " " + deuxChiffres(p2)));
        }
        if (a("societe")) l.push_back(texte(L.societes[g.entier(10)]));
        if (a("adresse")) {
            const std::uint32_t numero = 1 + g.entier(180);
            l.push_back(texte(remplacer(remplacer(L.adresse, "{n}", std::to_string(numero)), "{rue}", L.rues[g.entier(10)])));
        }
        if (a("ville")) l.push_back(texte(kVilles[ville = int(g.entier(15))].nom));
        // Reuses the row's city without a draw; when no city was drawn, the code gets a draw of
        // its own.
        if (a("code_postal")) l.push_back(texte(kVilles[ville >= 0 ? std::uint32_t(ville) : g.entier(15)].code));
        if (a("date_naissance")) {
            // Years run from 1955 to 2004, and days stop at 28 so that they exist in any month.
            // Declarations separated by commas are evaluated from left to right, so the draws keep
            // their order.
            const std::uint32_t an = 1955 + g.entier(50), mois = 1 + g.entier(12), jour = 1 + g.entier(28);
            l.push_back(texte(std::to_string(an) + "-" + deuxChiffres(mois) + "-" + deuxChiffres(jour)));
        }
        // From 1 to 365 days before the given day, never the day itself.
        if (a("date")) l.push_back(texte(dateIso(aujourdhui - 1 - long(g.entier(365)))));
        if (a("iban")) {
            // Bank code 99999, a drawn branch and account number, and their RIB key.
            std::string guichet, compte;
            for (int i = 0; i < 5; ++i) guichet += char('0' + g.entier(10));
            for (int i = 0; i < 11; ++i) compte += char('0' + g.entier(10));
            // 5 + 5 + 11 digits and the 2 of the key make a BBAN of 23; the country and its check
            // digits bring the IBAN to 27.
            const std::string bban = "99999" + guichet + compte + cleRib("99999", guichet, compte);
            l.push_back(texte("FR" + clesIban("FR", bban) + bban));
        }
        if (a("produit")) l.push_back(texte(L.produits[g.entier(10)]));
        if (a("montant")) {
            // Whole cents, 0 to 250000, so nothing is rounded: 123405 is written 1234.05 and 7 is
            // written 0.07.
            const std::uint32_t centimes = g.entier(250001);
            l.push_back({Cellule::Type::Decimal, std::to_string(centimes / 100) + "." + deuxChiffres(centimes % 100)});
        }
        if (a("quantite")) l.push_back(entier(1 + g.entier(20)));
        if (a("statut")) l.push_back(texte(L.statuts[g.entier(5)]));
        if (a("actif")) l.push_back({Cellule::Type::Booleen, g.suivant() < 0.75 ? "true" : "false"});
        t.lignes.push_back(std::move(l));
    }
    return t;
}

std::string donneesCsv(const TableDonnees& t) {
    auto champ = [](const std::string& s) {
        if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
        std::string q = "\"";
        for (char c : s) {
            if (c == '"') q += '"';
            q += c;
        }
        return q + '"';
    };
    std::string out;
    for (std::size_t i = 0; i < t.colonnes.size(); ++i) out += (i ? ";" : "") + champ(t.colonnes[i]);
    out += "\r\n";
    for (const auto& l : t.lignes) {
        for (std::size_t i = 0; i < l.size(); ++i) out += (i ? ";" : "") + champ(l[i].texte);
        out += "\r\n";
    }
    return out;
}

std::string donneesJson(const TableDonnees& t) {
    // The JSON library quotes and escapes the strings; the layout is built by hand, which keeps
    // the columns in field order and a number such as 10.50 with its last zero.
    auto chaine = [](const std::string& s) { return Json(s).dump(); };
    std::string out = "[\n";
    for (std::size_t r = 0; r < t.lignes.size(); ++r) {
        out += "  {\n";
        const auto& l = t.lignes[r];
        for (std::size_t i = 0; i < l.size(); ++i) {
            // The name is taken by cell position, so a row must not have more cells than there are
            // columns.
            out += "    " + chaine(t.colonnes[i]) + ": ";
            out += l[i].type == Cellule::Type::Texte ? chaine(l[i].texte) : l[i].texte;
            out += i + 1 < l.size() ? ",\n" : "\n";
        }
        out += r + 1 < t.lignes.size() ? "  },\n" : "  }\n";
    }
    return out + "]\n";
}

std::string donneesSql(const TableDonnees& t) {
    // Table and column names are written unquoted, so they must already be valid identifiers:
    // genererDonnees filters the first and takes the others from the language lists.
    std::string entete = "INSERT INTO " + t.table + " (";
    for (std::size_t i = 0; i < t.colonnes.size(); ++i) entete += (i ? ", " : "") + t.colonnes[i];
    entete += ") VALUES (";
    std::string out;
    for (const auto& l : t.lignes) {
        out += entete;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i) out += ", ";
            if (l[i].type != Cellule::Type::Texte) {
                out += l[i].texte;
                continue;
            }
            out += '\'';
            // Only the single quote is doubled, as standard SQL asks: King's Road becomes 'King''s
            // Road'. Line breaks and other characters pass unchanged.
            for (char c : l[i].texte) {
                if (c == '\'') out += '\'';
                out += c;
            }
            out += '\'';
        }
        out += ");\n";
    }
    return out;
}

}  // namespace quorix::text
