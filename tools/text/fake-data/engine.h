// Test data generator: reproducible fictional rows (names, reserved e-mail domains,
// fiction-range phone numbers, IBANs with valid check digits…) drawn from a seed, written as
// CSV, JSON or SQL.
//
// The same seed text, fields, row count, locale and day give the same bytes. The generator
// is not cryptographic: nothing here is meant as a secret.
//
// genererDonnees(demande) draws the table (see DemandeDonnees for its parameters); the e-mail
// addresses are the drawn names folded by normaliserValeurUtm (utm.h). Safe for untrusted
// input: a row count outside 1 to 5,000 gives an EngineError with code "lignesHorsBornes"
// (values `min`, `max`), an unknown field one with code "argument" (values `champ`: "champs"
// and `value`), no field at all one with code "aucunChamp", a seed that is not valid UTF-8
// one with code "utf8" and, when the recent date is asked, an `aujourdhui` that is not a
// calendar date one with code "argument" (value `champ`: "aujourdhui"); never a crash.
//
// donneesCsv, donneesJson and donneesSql write the table; graineDonnees, Mulberry32 and
// clesIban and cleRib are the building blocks, exposed for tests (see each below).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// FNV-1a (offset 2166136261, prime 16777619) over the first UTF-16 unit of each code point
// of the seed text, as the page's string would give them one by one.
std::uint32_t graineDonnees(std::string_view texte);

// The published mulberry32 generator: each draw is its 32-bit output divided by 2³².
class Mulberry32 {
public:
    explicit Mulberry32(std::uint32_t graine) : etat_(graine) {}
    std::uint32_t suivant32();
    double suivant() { return suivant32() / 4294967296.0; }
    // ⌊draw × n⌋: 0 … n − 1.
    std::uint32_t entier(std::uint32_t n) { return std::uint32_t(suivant() * n); }

private:
    std::uint32_t etat_;
};

// Field keys in generation order.
inline constexpr const char* kChampsDonnees[] = {
    "id", "uuid", "prenom", "nom", "email", "telephone", "societe", "adresse", "ville",
    "code_postal", "date_naissance", "date", "iban", "produit", "montant", "quantite", "statut", "actif"};

enum class FormatDonnees { Csv, Json, Sql };

struct DemandeDonnees {
    std::string graine = "quorix";
    int lignes = 25;                   // 1 … 5,000, else EngineError("lignesHorsBornes")
    std::vector<std::string> champs;   // keys of kChampsDonnees, any order; none: EngineError("aucunChamp")
    FormatDonnees format = FormatDonnees::Csv;
    std::string table = "clients";     // SQL: kept to ASCII letters, digits and "_"
    std::string aujourdhui;            // "YYYY-MM-DD", the page's today, for the recent date
    std::string locale = "fr";         // lists and column names; unknown locales take French
};

struct Cellule {
    enum class Type { Entier, Decimal, Texte, Booleen } type;
    std::string texte;  // as written in JSON and SQL numbers ("12", "1234.50", "true") or the text itself
};

struct TableDonnees {
    std::vector<std::string> colonnes;          // export names, in field order
    std::vector<std::vector<Cellule>> lignes;
    std::string table;                          // the SQL table name actually used
};

TableDonnees genererDonnees(const DemandeDonnees& demande);

// The three outputs. CSV: ";" between cells, a header of export names, CR LF line ends, a
// cell quoted (inner quotes doubled) when it holds ";", a double quote or a line break;
// numbers with a decimal point, as in JSON and SQL, so the three files carry the same values.
// JSON: an array of objects indented by two spaces. SQL: one INSERT INTO per row, numbers
// and true/false bare, text in single quotes with inner quotes doubled.
std::string donneesCsv(const TableDonnees& t);
std::string donneesJson(const TableDonnees& t);
std::string donneesSql(const TableDonnees& t);

// IBAN check digits (ISO 13616) of a country code and a BBAN of digits and capital letters.
std::string clesIban(std::string_view pays, std::string_view bban);

// The French RIB key of a bank code (5 characters), a branch code (5) and an account number
// (11): 97 − ((89 × bank + 15 × branch + 3 × account) mod 97), two digits. Letters count as
// the digits the French banks give them: A and J 1, B, K and S 2, C, L and T 3… I, R and Z 9.
std::string cleRib(std::string_view banque, std::string_view guichet, std::string_view compte);

}  // namespace quorix::text
