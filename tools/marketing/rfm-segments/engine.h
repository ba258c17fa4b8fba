// RFM segmentation: a list of orders (customer, date, amount) read from pasted text or a
// CSV file, each customer scored 1 to 5 on recency, frequency and amount by rank among the
// others, placed in one of twelve segments, and the table written back as a CSV file.
//
// lireCommandesRfm(texte, options) reads the orders. The text is taken as UTF-8 (a leading
// byte-order mark dropped, ill-formed bytes replaced by U+FFFD); lines end with LF, CR LF
// or CR. The separator is the one asked for, or, automatically, the most frequent of ";",
// tab and "," in the first non-empty line (";" when none occurs, the first of that order
// on a tie). Fields are split honouring double quotes (a doubled quote inside quotes is a
// literal quote; a quote left open runs to the end of its line) and trimmed. With
// `entete`, the first non-empty line is skipped. Dates: YYYY-MM-DD (a time after it
// ignored), YYYY/MM/DD, and D/M/YYYY with "/", "." or "-" read day first, swapped to month
// first only when the second number exceeds 12 and the first does not; the day must exist
// in its month. Amounts: spaces (no-break ones too), "€", "$" and "£" removed; when the
// text ends with a comma and one or two digits, dots are thousands separators and the
// comma the decimal point, otherwise commas are removed; then a signed decimal number
// within ±10¹². A line with fewer than three fields, an empty customer, or a date or an
// amount it cannot read is skipped and counted by reason; the first five are kept with
// their line number and (at most 120 characters of) their text.
//
// segmenterRfm(commandes, reference) groups the orders by customer (name as written, case
// kept). The reference date is the one given or the latest order date; orders after it are
// left out and counted. Per customer: frequency = orders, amount = their sum, recency =
// reference − last order in days, basket = amount ÷ frequency. With fewer than five
// customers nothing is scored (`insuffisant`). Scores by rank, not by value: among the
// customers' values sorted ascending (recency negated, so that recent is better), k = the
// number strictly below a value, and its score = min(5, 1 + ⌊5k ÷ n⌋), so equal values
// share the lowest rank of their group. The segment is the first rule that matches:
// R ≥ 4, F ≥ 4, M ≥ 4 champions; R ≥ 3, F ≥ 4 fideles; R ≥ 4, F ≤ 2, M ≥ 3 prometteurs;
// R = 5, F ≤ 2 nouveaux; R ≥ 3, F ≤ 2, M ≤ 2 aConfirmer; R = 3, F ≥ 3 attention;
// R ≤ 2, F ≥ 4, M ≥ 4 aReconquerir; R ≤ 2, F ≥ 3 aRisque; R ≤ 2, M ≥ 4
// grosPaniersEndormis; R = 1, F ≤ 2 perdus; R + F ≤ 4 endormis; otherwise occasionnels.
// Customers are listed by R + F + M descending, then amount descending, then in the order
// they first appear.
//
// csvRfm(segmentation, libelles) writes "segmentation-rfm.csv": byte-order mark, header
// client;recence_jours;frequence;montant_total;panier_moyen;note_R;note_F;note_M;score_RFM;
// segment, ";" separators, CR LF, amounts with two decimals and a decimal comma, quoting and
// the guard against formulas of the core's CSV writer; segments named by `libelles`
// (segment key → name), French when a key is missing. Without scores (fewer than five
// customers) there is nothing to write: EngineError "clientsInsuffisants" (value `count`).
//
// Safe for untrusted input: a text above 20 MiB gives an EngineError with code
// "texteTropLong", more than 500,000 lines "tropDeLignes" (both with value `max`), a
// reference date that is not a real YYYY-MM-DD date "dateInvalide" (value `champ`); every
// other fault of a line skips that line; never a crash, and the work is linear in the text.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::marketing {

constexpr std::size_t kRfmTexteMax = 20u << 20;
constexpr std::size_t kRfmLignesMax = 500000;

struct CommandeRfm {
    std::string client;
    long jour;      // days since 1970-01-01
    double montant;
};

struct LigneIgnoree {
    std::size_t ligne;   // 1-based line number in the text
    std::string texte;   // the line, cut to 120 characters
    std::string raison;  // "champs", "client", "date", "montant"
};

struct LectureRfm {
    char separateur;                  // the one used
    std::size_t lignesLues = 0;       // non-empty lines, header excluded
    std::vector<CommandeRfm> commandes;
    std::map<std::string, std::size_t> ignorees;  // reason → count
    std::size_t totalIgnorees = 0;
    std::vector<LigneIgnoree> exemples;           // the first five
};

struct OptionsRfm {
    bool entete = false;
    char separateur = 0;  // 0: detect
};

LectureRfm lireCommandesRfm(std::string_view texte, const OptionsRfm& options);

// A calendar date read as the orders' dates are, as days since 1970-01-01; nothing when the
// text is not such a date.
std::optional<long> lireDateRfm(std::string_view texte);
// An amount read as the orders' amounts are; nothing when the text is not one.
std::optional<double> lireMontantRfm(std::string_view texte);
// Days since 1970-01-01 to "YYYY-MM-DD".
std::string dateIso(long jour);

struct ClientRfm {
    std::string client;
    long recence;       // days
    double frequence;   // orders
    double montant, panier;
    long premiere, derniere;  // days since 1970-01-01
    int r = 0, f = 0, m = 0;
    std::string segment;
};

struct SegmentationRfm {
    long reference;
    std::size_t posterieures = 0;  // orders after the reference date, left out
    bool insuffisant = false;      // fewer than five customers: no scores
    std::vector<ClientRfm> clients;
};

SegmentationRfm segmenterRfm(const std::vector<CommandeRfm>& commandes, std::optional<long> reference);

// The segment of a triple of scores (the rules above).
std::string segmentRfm(int r, int f, int m);
// The twelve segment keys in rule order.
const std::vector<std::string>& segmentsRfm();

std::string csvRfm(const SegmentationRfm& s, const std::map<std::string, std::string>& libelles);

}  // namespace quorix::marketing
