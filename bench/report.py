#!/usr/bin/env python3
"""Prints the engine's benchmark results as ratios.

Each argument is the JSON output of one run of gdi_bench on one kernel path. Times are the
medians over repetitions of the wall-clock time. Every ratio compares two figures of the same
run: an operation with memcpy of the same surface, and with the peer that does the same work.
The engine and memcpy run on one thread, so their ratio is also given by CPU time, which a busy
machine disturbs less; the peers use threads of their own and are compared by wall-clock only.
"""

import json
import re
import sys

SIZES = ["3840x2160", "300x249"]

# The operation each peer computes, and the peers of each scaled copy.
SCALED_PEERS = ["BM_QtScaled", "BM_PixmanScaled"]

# Goals per path: the bound of every operation's time over memcpy at each size.
GOALS = {
    "avx512": {"3840x2160": 1.2, "300x249": 1.3},
    "avx2": {"3840x2160": 1.6, "300x249": 1.6},
    "off": {"3840x2160": 3.0, "300x249": 3.0},
}
STRETCH_GOAL = 0.7
STRETCH_PEER_SPEEDUP = 2.0


def load(path):
    with open(path) as f:
        data = json.load(f)
    simd = data["context"].get("simd_path", "?")
    medians = {}
    cpu = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name = b["run_name"].removesuffix("/real_time")
            unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
            medians[name] = b["real_time"] * unit
            cpu[name] = b["cpu_time"] * unit
    return simd, medians, cpu


def peer_of(op, size, medians):
    for name in (f"BM_QtRasterOp/{op}/{size}",):
        if name in medians:
            return "Qt", medians[name]
    if op == "CC":
        for label, name in (("Qt copy", f"BM_QtSourceCopy/{size}"), ("pixman", f"BM_PixmanBlt/{size}")):
            if name in medians:
                return label, medians[name]
    return None


def report(simd, medians, cpu):
    print(f"== path {simd} ==")
    memcpy = {size: medians.get(f"BM_Memcpy/{size}") for size in SIZES}
    for size in SIZES:
        if memcpy[size]:
            print(f"memcpy {size}: {memcpy[size] / 1e3:.1f} us")
    ops = sorted({m.group(1) for name in medians
                  if (m := re.match(r"BM_BitBlt/([0-9A-F]{2})/", name))})
    header = "op  " + "".join(f"| {size:>9} xmemcpy (cpu)  vs peer " for size in SIZES)
    print(header)
    worst = {size: (0.0, None) for size in SIZES}
    worst_cpu = {size: (0.0, None) for size in SIZES}
    peer_results = []
    for op in ops:
        line = f"{op}  "
        for size in SIZES:
            t = medians.get(f"BM_BitBlt/{op}/{size}")
            if t is None or not memcpy[size]:
                line += "|" + " " * 34
                continue
            ratio = t / memcpy[size]
            if ratio > worst[size][0]:
                worst[size] = (ratio, op)
            cpu_ratio = cpu[f"BM_BitBlt/{op}/{size}"] / cpu[f"BM_Memcpy/{size}"]
            if cpu_ratio > worst_cpu[size][0]:
                worst_cpu[size] = (cpu_ratio, op)
            peer = peer_of(op, size, medians)
            peer_text = ""
            if peer:
                label, pt = peer
                peer_text = f"{t / pt:5.2f}x {label}"
                peer_results.append((op, size, label, t / pt))
            line += f"| {t / 1e3:8.1f}us {ratio:5.2f} ({cpu_ratio:4.2f})  {peer_text:>9} "
        print(line)

    print()
    goals = GOALS.get(simd)
    for size in SIZES:
        for label, table in (("wall-clock", worst), ("CPU time", worst_cpu)):
            ratio, op = table[size]
            if op is None:
                continue
            verdict = ""
            if goals:
                verdict = " met" if ratio <= goals[size] else " MISSED"
                verdict = f" (goal {goals[size]}x:{verdict})"
            print(f"slowest operation at {size} by {label}: {op} at {ratio:.2f}x memcpy{verdict}")
    raster_ops = [r for r in peer_results if r[2] == "Qt"]
    if raster_ops:
        slowest = max(raster_ops, key=lambda r: r[3])
        faster = all(r[3] < 1.0 for r in raster_ops)
        print(f"against Qt's raster operations: {'faster in every case' if faster else 'NOT always faster'};"
              f" closest {slowest[0]} at {slowest[1]}: {slowest[3]:.2f}x of Qt's time")
    for r in peer_results:
        if r[2] != "Qt":
            print(f"SRCCOPY at {r[1]}: {r[3]:.2f}x of {r[2]}'s time")

    for kind in ("plain", "mirrored"):
        name = f"BM_StretchBlt/{kind}/200x208_to_3840x2160"
        t = medians.get(name)
        if t is None or not memcpy["3840x2160"]:
            continue
        ratio = t / memcpy["3840x2160"]
        cpu_ratio = cpu[name] / cpu["BM_Memcpy/3840x2160"]
        parts = [f"StretchBlt {kind}: {t / 1e3:.0f} us, {ratio:.2f}x memcpy ({cpu_ratio:.2f} by CPU time) "
                 f"(goal {STRETCH_GOAL}x: {'met' if ratio <= STRETCH_GOAL else 'MISSED'})"]
        for peer in SCALED_PEERS:
            pt = medians.get(f"{peer}/{kind}/200x208_to_3840x2160")
            if pt:
                speedup = pt / t
                parts.append(f"{speedup:.2f}x faster than {peer.removeprefix('BM_')} "
                             f"({'met' if speedup >= STRETCH_PEER_SPEEDUP else 'MISSED'})")
        print("; ".join(parts))

    # The formulas' table is computed once, when the raster operation window is first shown.
    t = medians.get("BM_RopFormulas")
    small = "300x249"
    if t is not None and memcpy[small]:
        line = f"all 256 formulas, computed once: {t / 1e3:.0f} us, {t / memcpy[small]:.1f}x memcpy {small}"
        copy = medians.get(f"BM_BitBlt/CC/{small}")
        if copy:
            line += f", {t / copy:.1f}x one SRCCOPY BitBlt {small}"
        print(line)
    print()


def main():
    for path in sys.argv[1:]:
        report(*load(path))


if __name__ == "__main__":
    main()
