# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The remote view's share of a tick: a point handed to the server's thread with 20 live
# pages connected, and how long the point takes to reach them.
find_package(Qt6 REQUIRED COMPONENTS Core Network WebSockets)
kestrom_bench(remote_bench remote_bench.cpp)
target_link_libraries(remote_bench PRIVATE kestrom_remote)
