// The WebAssembly face of a family's registry (used by each family's wasm module).
//
// The page-side loader (/tools/_engine) drives these exports:
//   quorix_file_reserve(name, type, size) → ptr  queue an input file of `size` bytes; the
//                                            page writes them at ptr before the call
//   quorix_call(name, argsJson) → JSON text  run an entry point; the text stays valid
//                                            until the next call
//   quorix_file_count() / quorix_file_name(i) / quorix_file_type(i)
//   quorix_file_data(i) / quorix_file_size(i)  the files the last call produced
// A family's binding source defines `quorix::engine::Registry& familyRegistry()` and
// includes wasm_binding.cpp's exports by linking quorix_wasm_binding.
#pragma once

#include "engine.h"

namespace quorix::engine {
Registry& familyRegistry();
}
