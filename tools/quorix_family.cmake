# quorix_family(<name> [LIBRARIES …] [TEST_LIBRARIES …] [BENCHMARKS <file.cpp>…])
#
# A tool family, from its folder tools/<name>/: the family's shared sources (*.cpp at its
# top) and its tools' sources (*/*.cpp, one folder per tool), compiled natively and to
# WebAssembly from the same files into the library quorix_<name>.
#
# Entry points are found, not listed: a family's own entries (those several tools share)
# are registered by quorix::<name>::enregistrer(engine::Registry&) when the family has a
# registre.cpp, and each tool folder with an entry.cpp registers its tool's entries with
# quorix::<name>::enregistrer_<tool_id>(engine::Registry&) (the tool's identifier, "-"
# written "_"). The generated quorix::<name>::enregistrerFamille calls them all; it serves
# the family's wasm module (/tools/_engine-<name>, with the common entries) and the native
# runner. The native tests are every *_test.cpp of the family and of its tools, in one
# executable <name>_tests; each BENCHMARKS file becomes an executable of its own name.
function(quorix_family name)
  cmake_parse_arguments(F "" "" "LIBRARIES;TEST_LIBRARIES;BENCHMARKS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(_test|_bench)\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/fuzz/")

  # The registry of the family's entry points, from its folders.
  set(declarations "")
  set(calls "")
  if(EXISTS ${dir}/registre.cpp)
    string(APPEND declarations "void enregistrer(engine::Registry&);\n")
    string(APPEND calls "    enregistrer(registry);\n")
  endif()
  file(GLOB entries CONFIGURE_DEPENDS ${dir}/*/entry.cpp)
  foreach(entry ${entries})
    get_filename_component(tool_dir ${entry} DIRECTORY)
    get_filename_component(tool ${tool_dir} NAME)
    string(MAKE_C_IDENTIFIER ${tool} id)
    string(APPEND declarations "void enregistrer_${id}(engine::Registry&);\n")
    string(APPEND calls "    enregistrer_${id}(registry);\n")
  endforeach()
  set(registry_source ${CMAKE_CURRENT_BINARY_DIR}/registre_famille.cpp)
  file(CONFIGURE OUTPUT ${registry_source} CONTENT
"// Written by quorix_family(${name}) from the family's folders: do not edit.
#include \"engine.h\"

namespace quorix::${name} {

${declarations}
// Every entry point of the family.
void enregistrerFamille(engine::Registry& registry) {
${calls}}

}  // namespace quorix::${name}
")

  add_library(quorix_${name} STATIC ${sources} ${registry_source})
  target_include_directories(quorix_${name} PUBLIC ${dir})
  target_link_libraries(quorix_${name} PUBLIC quorix_core ${F_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY QUORIX_FAMILIES ${name})

  if(EMSCRIPTEN)
    set(wasm_source ${CMAKE_CURRENT_BINARY_DIR}/wasm_famille.cpp)
    file(CONFIGURE OUTPUT ${wasm_source} CONTENT
"// Written by quorix_family(${name}): the family's WebAssembly module, its registry behind
// the common exports. Do not edit.
#include \"commun.h\"
#include \"wasm_binding.h\"

namespace quorix::${name} {
void enregistrerFamille(engine::Registry&);
}

namespace quorix::engine {
Registry& familyRegistry() {
    static Registry registry = [] {
        Registry r;
        enregistrerCommun(r);
        ${name}::enregistrerFamille(r);
        return r;
    }();
    return registry;
}
}  // namespace quorix::engine
")
    quorix_engine_module(${name} ${wasm_source})
    target_link_libraries(engine_${name} PRIVATE quorix_${name})
  else()
    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/*/*_test.cpp)
    if(test_sources)
      add_executable(${name}_tests ${test_sources})
      target_link_libraries(${name}_tests PRIVATE quorix_${name} GTest::gtest_main ${F_TEST_LIBRARIES})
      target_compile_definitions(${name}_tests PRIVATE QUORIX_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/tmp")
      gtest_discover_tests(${name}_tests)
    endif()
    if(benchmark_FOUND)
      foreach(bench ${F_BENCHMARKS})
        get_filename_component(bench_name ${bench} NAME_WE)
        add_executable(${bench_name} ${bench})
        target_link_libraries(${bench_name} PRIVATE quorix_${name} benchmark::benchmark_main ${F_TEST_LIBRARIES})
      endforeach()
    endif()
  endif()
endfunction()
