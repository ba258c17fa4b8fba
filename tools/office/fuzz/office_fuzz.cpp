// libFuzzer target of what the office family reads from outside: ZIP archives, workbooks,
// proof-dossier archives and formulas. The first byte chooses the reader; a refusal must be
// an engine::EngineError, never a crash, a hang or an unbounded allocation.
#include "ooxml/engine.h"
#include "proof-dossier/engine.h"
#include "sheet/engine.h"
#include "zip.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const quorix::core::ByteView octets(data + 1, size - 1);
    try {
        switch (data[0] % 4) {
            case 0: quorix::core::readZip(octets, {1 << 24, 1 << 25}); break;
            case 1: quorix::office::readXlsx(octets); break;
            case 2: quorix::office::verifierArchive(octets); break;
            default: {
                // A small grid of formulas cut from the input at line feeds and tabs.
                std::vector<std::vector<std::string>> grille(1);
                std::string cellule;
                for (std::uint8_t c : octets) {
                    if (c == '\n') grille.back().push_back(cellule), cellule.clear(), grille.emplace_back();
                    else if (c == '\t') grille.back().push_back(cellule), cellule.clear();
                    else cellule.push_back(char(c));
                    if (grille.size() > 64) break;
                }
                grille.back().push_back(cellule);
                quorix::office::Contexte ctx;
                ctx.maintenant = 0;
                ctx.graine = 1;
                const auto g = quorix::office::evaluateGrid(grille, ctx);
                for (const auto& ligne : g.values)
                    for (const auto& v : ligne) (void)quorix::office::display(v, "money");
            }
        }
    } catch (const quorix::engine::EngineError&) {
    }
    return 0;
}
