kestrom_bench(units_bench ${CMAKE_CURRENT_LIST_DIR}/units_bench.cpp)
target_link_libraries(units_bench PRIVATE kestrom_units)
