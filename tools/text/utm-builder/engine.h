// Campaign link builder: a destination URL with its utm_source, utm_medium, utm_campaign,
// utm_term, utm_content and utm_id set, checked for the common mistakes, one link at a time or
// one per line of a batch exported as CSV.
//
// The URL is parsed here, not by the page, so that the runner builds the same links as the
// page: an absolute http or https URL with a host; spaces in its path, query or fragment are
// written %20 as a browser would. The values are cleaned up by normaliserValeurUtm (utm.h,
// shared with fake-data), every change reported.
//
// construireLienUtm(url, valeurs, options) builds one link from the form. construireLotUtm(url,
// lignes, campagne, options) builds the batch, and csvLiensUtm(lot) its file (see below). Safe
// for untrusted input: text that is not valid UTF-8 gives an EngineError with code "utf8"
// (value `position`), a URL that does not parse one with code "urlInvalide", a scheme other
// than http and https one with code "schemaNonWeb" (value `scheme`), never a crash; everything
// else (missing values, internal links, e-mail addresses in a link, duplicates…) is reported in
// the result, never thrown.
#pragma once

#include "utm.h"

#include <engine.h>  // tools/core's Json, beside this folder's "engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorix::text {

// The six values, in the order of the parameters written.
struct ValeursUtm {
    std::string source, medium, campaign, term, content, id;
};

// A report line: `code` is the stable key of the message, `texte` its French text,
// `valeurs` the named values of its placeholders. `niveau` is "erreur", "attention" or "info".
struct MessageUtm {
    std::string code;
    std::string niveau;
    std::string texte;
    engine::Json valeurs = engine::Json::object();
};

struct LienUtm {
    std::string lien;                   // the built URL
    ValeursUtm valeurs;                 // normalised
    std::vector<MessageUtm> corrections;  // "correction": each value changed by normalising
    std::vector<MessageUtm> alertes;      // errors and warnings, then replacements and the fragment note
    bool complet() const;               // source, medium and campaign all present
    bool erreur() const;                // some alert is an error
};

// One link from the form.
LienUtm construireLienUtm(std::string_view url, const ValeursUtm& valeurs, const OptionsUtm& options);

struct LigneLot {
    std::size_t ligne = 0;  // 1-based line of the typed text
    LienUtm lien;
};

struct LotUtm {
    std::vector<LigneLot> liens;       // generated links, in line order
    std::vector<MessageUtm> messages;  // per line: "ligne" (an error or an incomplete line) or "doublon"
    std::size_t total = 0;             // non-blank lines typed
    std::string resume;                // "{generated} lien(s) généré(s) sur {total} ligne(s) saisie(s)."
};

// The batch: one link per non-blank line of `lignes`, values separated by "," or ";" in the
// order source, medium, campaign, term, content; an empty campaign takes `campagne`. A line
// with an error other than a missing value gives no link; an incomplete line is kept and
// reported; a link equal to an earlier one is reported and skipped. The URL is checked once
// and its failure thrown as for one link.
LotUtm construireLotUtm(std::string_view url, std::string_view lignes, std::string_view campagne,
                        const OptionsUtm& options);

// "liens-utm.csv": utm_source; utm_medium; utm_campaign; utm_term; utm_content; lien, in the
// site's CSV convention (byte-order mark, ";", CR LF, formula guard, quoting).
std::string csvLiensUtm(const LotUtm& lot);

}  // namespace quorix::text
