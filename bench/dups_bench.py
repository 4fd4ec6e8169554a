#!/usr/bin/env python3
"""Identity gathering: `orvane-cli dups --recursive` against `cat` of the same files.

Generates (once) N loose books and N books zipped one per archive, then times one process of
each over all of them, in turn, several times, and prints the medians of CPU and wall time and
the ratios (ours / cat; 1.0 means as fast). `cat` only reads the files; we read every loose book
and inflate every archive entry to hash its bytes, and parse each description. On a shared
machine the CPU figure is the one to trust.

    bench/dups_bench.py [--count N] [--size KB] [--runs N] [--books DIR] [--bin DIR]
"""

import argparse
import os
import statistics
import subprocess
import sys

from bench_common import ROOT, timed


def books(out, count, size, seed, zipped):
    if os.path.isdir(out) and len(os.listdir(out)) == count:
        return
    print("generating %d books of %d KB in %s" % (count, size, out), file=sys.stderr)
    cmd = [sys.executable, os.path.join(ROOT, "bench", "gen_books.py"), out, "--count", str(count),
           "--size", str(size), "--seed", str(seed)]
    subprocess.run(cmd + (["--zip"] if zipped else []), check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--count", type=int, default=5000, help="books of each kind, loose and zipped")
    ap.add_argument("--size", type=int, default=100, help="body size in KB")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--books", default=os.path.join("/tmp", "orvane-bench-dups"))
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    args = ap.parse_args()

    books(os.path.join(args.books, "loose"), args.count, args.size, 1, False)
    books(os.path.join(args.books, "zip"), args.count, args.size, 2, True)
    files = []
    for root, _, names in os.walk(args.books):
        files += [os.path.join(root, n) for n in names]
    megabytes = sum(os.path.getsize(f) for f in files) / 1e6
    ours = [os.path.join(args.bin, "orvane-cli"), "dups", "--recursive", args.books]
    # xargs: the list of a large library is longer than one command line takes.
    reference = ["sh", "-c", "find \"$1\" -type f -print0 | xargs -0 cat > /dev/null", "sh", args.books]
    timed(ours, "orvane-cli dups failed")  # warm the page cache
    runs_ours, runs_ref = [], []
    for _ in range(args.runs):
        runs_ours.append(timed(ours, "orvane-cli dups failed"))
        runs_ref.append(timed(reference, "cat failed"))
    print("%d files (%d loose books, %d archives), %.0f MB on disk; medians of %d runs"
          % (len(files), args.count, args.count, megabytes, args.runs))
    for kind, index in (("CPU", 1), ("wall", 0)):
        ours_s = statistics.median(r[index] for r in runs_ours)
        ref_s = statistics.median(r[index] for r in runs_ref)
        print("  %-4s  dups %7.2f s   cat %7.2f s   ratio %.2f" % (kind, ours_s, ref_s, ours_s / ref_s))
    print("  peak memory of dups: %.0f MB" % statistics.median(r[2] for r in runs_ours))


if __name__ == "__main__":
    main()
