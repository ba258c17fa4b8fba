#include "wasm_binding.h"

#include <cstring>

namespace {

std::vector<quorix::engine::File> pending;
std::vector<quorix::engine::File> produced;
std::string lastAnswer;

}  // namespace

extern "C" {

// The page writes the file's bytes straight into the queued buffer: one copy of each input in
// the heap, not two (a merge of large files is bounded by its memory).
std::uint8_t* quorix_file_reserve(const char* name, const char* type, std::size_t size) {
    pending.push_back({name ? name : "", type ? type : "", std::vector<std::uint8_t>(size)});
    return pending.back().bytes.data();
}

const char* quorix_call(const char* name, const char* argsJson) {
    quorix::engine::Call call;
    call.files = std::move(pending);
    pending.clear();
    produced.clear();
    try {
        call.args = quorix::engine::Json::parse(argsJson ? argsJson : "{}");
        lastAnswer = quorix::engine::runToJson(quorix::engine::familyRegistry(), name ? name : "", std::move(call), produced).dump();
    } catch (const std::exception&) {
        lastAnswer = quorix::engine::Json{{"ok", false}, {"error", {{"code", "argument"}, {"message", "Données de calcul invalides."}, {"values", quorix::engine::Json::object()}}}}.dump();
    }
    return lastAnswer.c_str();
}

// An index past the end yields an empty string, null or 0.
std::size_t quorix_file_count() { return produced.size(); }
const char* quorix_file_name(std::size_t i) { return i < produced.size() ? produced[i].name.c_str() : ""; }
const char* quorix_file_type(std::size_t i) { return i < produced.size() ? produced[i].type.c_str() : ""; }
const std::uint8_t* quorix_file_data(std::size_t i) { return i < produced.size() ? produced[i].bytes.data() : nullptr; }
std::size_t quorix_file_size(std::size_t i) { return i < produced.size() ? produced[i].bytes.size() : 0; }

}
