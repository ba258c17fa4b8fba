// Table import: a foreign export (CSV, XLSX or JSON) read into lines of texts with every line
// accounted for — taken, kept but doubtful, or refused with its reason — and every inference
// (encoding, separator, header, column kinds) stated with its certainty and its reason.
//
// Everything here is pure: bytes in, plain structs out.
//
// Safe for untrusted input: `decoder` never fails (Windows-1252 maps every byte); a ZIP that
// cannot be read gives the engine::EngineError of core::readZip, a workbook that cannot be read
// that of readXlsx (tools/office/ooxml); a JSON text that does not parse gives
// EngineError("jsonIllisible", "JSON illisible : <the parser's message>", {position}), one nested
// deeper than kJsonProfondeurMax EngineError("jsonTropImbrique"). Nothing else throws: a file
// holding no table is an import of one refused line, whose reason says why.
#pragma once

#include "ooxml/engine.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::office {

// ---- Formats by content -------------------------------------------------------------------

// "xlsx", "docx", "pptx", "zip", "pdf", "gzip", "sqlite", "json", "xml", "csv" or "inconnu",
// never from a file name: "PK\3\4" is "zip" (refined by affinerZip), "%PDF" "pdf", 1F 8B
// "gzip", "SQLi" "sqlite"; otherwise the first 4096 bytes decoded, a byte-order mark and
// leading blanks dropped: nothing left "inconnu", "{" or "[" "json", "<" "xml", else "csv".
std::string detecter(core::ByteView bytes);
// A ZIP refined by its part names: "xl/…" "xlsx", else "word/…" "docx", else "ppt/…" "pptx",
// else "zip". The archive's errors propagate.
std::string affinerZip(core::ByteView bytes);
// The French label of a format key ("classeur Excel (OOXML)"…); the key itself when it has none.
std::string libelleFormat(const std::string& format);

// ---- Text decoding -------------------------------------------------------------------------

// Whether the bytes have the structure of UTF-8: a lead byte C2–DF takes one continuation
// byte (80–BF), E0–EF two, F0–F4 three; any other byte from 80 up makes it false.
bool estUtf8(core::ByteView bytes);
// The encoding `decoder` reads: "utf-8-bom", "utf-16le", "utf-16be" (by their byte-order
// marks), else "utf-8" when estUtf8 holds, else "windows-1252".
std::string encodageDe(core::ByteView bytes);
// The bytes as UTF-8 text, the byte-order mark dropped. Always valid UTF-8: what the chosen
// encoding cannot read (a lone UTF-16 surrogate, an odd last byte, a sequence estUtf8 lets
// through that is not a character) becomes U+FFFD, counted in `remplacements` when given.
std::string decoder(core::ByteView bytes, std::size_t* remplacements = nullptr);

// ---- Separators and records ------------------------------------------------------------------

// The separator among ";", ",", '\t' and "|" that gives the same number of fields on most of
// the first 20 non-blank lines (more fields wins at equal regularity; ";" by default).
char devinerSeparateur(std::string_view text);
// One record split at `sep` outside quotes; a quote toggles the quoted state anywhere, a
// doubled quote inside quotes is one quote. The last field is always pushed.
std::vector<std::string> decouperLigne(std::string_view line, char sep);

struct TexteTabulaire {
    char separateur = ';';
    std::vector<std::vector<std::string>> lignes;
};
// Records cut at CR, LF or CR LF outside quotes (a line break inside quotes stays in its
// field), each split with decouperLigne; only a blank last record is dropped, inner blank
// lines stay so that the register refuses them in the open. `sep` guessed when not given.
TexteTabulaire lireTexteTabulaire(std::string_view text, std::optional<char> sep = std::nullopt);

// ---- The conservation register ---------------------------------------------------------------

struct Motif {
    std::string raison;
    std::size_t nombre = 0;
};

struct Equilibre {
    std::size_t lues = 0, traitees = 0;
    bool ok = true;
    long long manquantes = 0;  // lues − traitees
};

struct LigneNotee {
    std::size_t ligne = 0;  // 1-based, among the lines counted
    std::string raison;
};

struct Resume {
    std::string source;
    std::size_t lues = 0, reprises = 0, douteuses = 0, refusees = 0;
    bool equilibre = true;
    long long manquantes = 0;
    std::vector<Motif> motifs;  // reasons of the doubtful and refused lines, most frequent first
};

// Every line presented is counted, then taken, doubted or refused: equilibre() proves that
// none was lost on the way.
class Registre {
public:
    explicit Registre(std::string source) : source_(std::move(source)) {}
    void compter(std::size_t n) { lues_ += n; }
    void prendre() { ++reprises_; }
    void douter(std::size_t ligne, std::string raison) { douteuses_.push_back({ligne, std::move(raison)}); }
    void refuser(std::size_t ligne, std::string raison) { refusees_.push_back({ligne, std::move(raison)}); }
    Equilibre equilibre() const;
    Resume resume() const;
    const std::vector<LigneNotee>& douteuses() const { return douteuses_; }
    const std::vector<LigneNotee>& refusees() const { return refusees_; }

private:
    std::string source_;
    std::size_t lues_ = 0, reprises_ = 0;
    std::vector<LigneNotee> douteuses_, refusees_;
};

// ---- Column kinds and header -------------------------------------------------------------------

struct Nature {
    const char* cle;      // "date", "montant", "nombre", "courriel", "telephone", "identifiant",
                          // "codePostal", "pays", "texte", "vide"
    const char* libelle;  // "date", "montant", … "téléphone", "code postal" …
};
extern const std::vector<Nature> NATURES;

struct Colonne {
    std::size_t index = 0;
    std::string titre;
    std::string nature;  // a key of NATURES
    double certitude = 0;
    std::string raison;
};

// The kind of a column from its values (the first 200 non-empty ones, trimmed), the title
// only tipping the balance; `index` and `titre` are left to the caller.
Colonne devinerNature(std::string_view titre, const std::vector<std::string>& valeurs);
// Whether the first line is a header: at least two lines, and no cell of the first line
// (trimmed) that is empty, reads as a number, a date or an amount, or repeats another
// ignoring case. A doubt says no: a data line taken for a header would be lost.
bool aUnEnTete(const std::vector<std::vector<std::string>>& lignes);

// ---- Import -------------------------------------------------------------------------------------

struct ResultatImport {
    std::string format;
    std::string encodage;      // text formats: what decoder read; "" otherwise
    std::size_t remplacements = 0;  // characters the encoding could not read, now U+FFFD
    std::optional<char> separateur;  // csv only
    bool entete = false;
    std::vector<Colonne> colonnes;
    std::vector<std::vector<std::string>> lignes;  // kept: taken and doubtful, header excluded
    std::vector<std::string> titres;               // the header's trimmed cells (empty without one)
    Registre registre{""};
};

// Called now and then on long work with the lines done and the lines to do.
using Progression = std::function<void(std::size_t fait, std::size_t total)>;

constexpr int kJsonProfondeurMax = 256;

// The whole import: format by content, text decoded, table read, header and kinds guessed,
// every body line put in the register. `sep` forces the CSV separator.
ResultatImport importer(core::ByteView bytes, const std::string& nom = "", std::optional<char> sep = std::nullopt,
                        const Progression& progression = {});

// ---- Into a workbook ------------------------------------------------------------------------------

struct Conversion {
    Workbook classeur;
    std::size_t nombres = 0, dates = 0;   // cells written as numbers and as dates
    std::size_t formulesEnTexte = 0;      // "=…" cells kept as text
    std::size_t formules = 0;             // "=…" cells written as formulas (on request only)
};

// A number as an export writes it, French or English: "1 234,56", "-12,50 €", "1,234.56",
// "12.5"; nullopt for anything else, and for a text whose leading zero or digits beyond 15
// a number would lose ("01000", an account number).
std::optional<double> lireNombre(std::string_view texte);

// The import as one sheet: the header in bold, amounts and numbers as numbers, dates as
// dates (day first unless a value of the column only reads month first), every other kind
// as text (a postcode keeps its zero). A cell starting with "=" stays text — a file from
// outside never brings a live formula into a workbook — unless `formules` asks for them.
Conversion versClasseur(const ResultatImport& import, const std::string& nomFeuille, bool formules,
                        const Progression& progression = {});

}  // namespace quorix::office
