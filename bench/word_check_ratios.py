#!/usr/bin/env python3
"""Runs bench_word_check and prints, for each board and mode, how many times
faster the lookup is than the comparison with every entry.

usage: bench/word_check_ratios.py [build/bench_word_check]
"""
import json
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench_word_check"
out = subprocess.run([binary, "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
times = {}
for b in json.loads(out)["benchmarks"]:
    name, _, args = b["name"].partition("/")
    kind, _, way = name.rpartition("_")
    times.setdefault((kind, args), {})[way] = b["cpu_time"]
print(f"{'benchmark':<34} {'lookup':>12} {'literal scan':>14} {'ratio':>8}")
for (kind, args), ways in sorted(times.items()):
    fast, slow = ways.get("Lookup"), ways.get("LiteralScan")
    if fast and slow:
        label = f"{kind}/{args}" if args else kind
        print(f"{label:<34} {fast:>10.0f}ns {slow:>12.0f}ns {slow / fast:>7.0f}x")
