# The graph's drawing speed: a full repaint against a bare QPainter polyline of the same
# points, and one live segment. Needs Qt Gui (run on the offscreen platform).
if(KESTROM_WITH_UI)
  kestrom_bench(graph_bench graph_bench.cpp)
  target_link_libraries(graph_bench PRIVATE kestrom_graph_qt)
endif()
