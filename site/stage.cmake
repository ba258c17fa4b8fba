# Lays out the site tree from its sources. Run with -DSRC, -DOUT and -DWASM_DIR.
# The tree is rebuilt from nothing each time, so a file removed from the sources
# cannot linger in the executable.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/tools)
file(COPY ${SRC}/placeholder/ DESTINATION ${OUT})

# Engine modules of the wasm preset: "/tools/_engine-<family>" and its binary.
file(GLOB engines ${WASM_DIR}/tools/*/_engine-*.js)
if(NOT engines)
  message(WARNING "No engine modules under ${WASM_DIR}: build the wasm preset first (make build does).")
endif()
foreach(js ${engines})
  get_filename_component(name ${js} NAME_WE)
  get_filename_component(dir ${js} DIRECTORY)
  file(COPY ${js} ${dir}/${name}.wasm DESTINATION ${OUT}/tools)
endforeach()
