#!/usr/bin/env python3
"""EPUB conversion: `orvane-cli convert --to epub` against `pandoc -f fb2 -t epub3` (and
`ebook-convert` when installed) on the same books: generated ones and the valid books of a
corpus. pandoc runs with --toc-depth=1 and --extract-media, without which pandoc 2.17 fails on
most FB2 books. Prints the time of each program, the ratio of ours to pandoc's (goal: at most 0.1), and
how many of each program's EPUBs epubcheck passes without an error or a warning (ours must pass
wherever pandoc's do).

    bench/epub_bench.py [--count 1000] [--corpus ../shared/corpus] [--check 20] [--bin build/bin]
                        [--work DIR]

epubcheck looks at every corpus book's EPUBs and at the first --check generated ones (it starts
a Java machine per book).
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import zipfile

from bench_common import ROOT, generate

# (body KB, cover KB) of the generated books: the sizes of most books of a collection.
BATCHES = [(30, 10), (80, 20), (200, 40), (400, 80)]


def corpus_books(corpus, cli, work):
    """The corpus's books that our validator passes: loose ones and archive entries (extracted)."""
    found = []
    for folder, _, files in os.walk(os.path.join(corpus, "books")):
        for name in sorted(files):
            path = os.path.join(folder, name)
            origin = os.path.basename(folder)
            if name.lower().endswith(".fb2"):
                # Copied under a name of its own: books of two origins may share a name.
                out = os.path.join(work, "corpus", "%s-%s" % (origin, name))
                os.makedirs(os.path.dirname(out), exist_ok=True)
                shutil.copyfile(path, out)
                found.append(out)
            elif name.lower().endswith(".zip"):
                with zipfile.ZipFile(path) as z:
                    for i, entry in enumerate(z.infolist()):
                        if entry.filename.lower().endswith(".fb2") and not entry.is_dir():
                            out = os.path.join(work, "corpus", "%s-%s-%d.fb2" % (origin, name[:-4], i))
                            os.makedirs(os.path.dirname(out), exist_ok=True)
                            with open(out, "wb") as f:
                                f.write(z.read(entry))
                            found.append(out)
    valid = []
    for path in found:
        r = subprocess.run([cli, "validate", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if r.returncode == 0:
            valid.append(path)
    return valid


def run_ours(cli, books, out):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    start = time.perf_counter()
    r = subprocess.run([cli, "convert", "--to", "epub", "--out", out] + books, stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if r.returncode != 0:
        sys.exit("orvane-cli convert failed (%d)" % r.returncode)
    return elapsed, {b: os.path.join(out, os.path.splitext(os.path.basename(b))[0] + ".epub") for b in books}


def run_each(cmd_of, books, out, name):
    """Runs one process per book; a book it fails on has no EPUB."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    made = {}
    start = time.perf_counter()
    for book in books:
        target = os.path.join(out, os.path.splitext(os.path.basename(book))[0] + ".epub")
        r = subprocess.run(cmd_of(book, target), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=out)
        if r.returncode == 0 and os.path.exists(target):
            made[book] = target
    elapsed = time.perf_counter() - start
    print("%s: %d of %d books converted" % (name, len(made), len(books)), file=sys.stderr)
    return elapsed, made


def epubcheck_passes(epub):
    jar = "/usr/share/java/epubcheck.jar"
    cmd = ["java", "-jar", jar] if os.path.exists(jar) and shutil.which("java") else ["epubcheck"]
    r = subprocess.run(cmd + [epub], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return r.returncode == 0 and b"No errors or warnings detected" in r.stdout


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--count", type=int, default=1000)
    # ../shared/corpus beside the checkout, or beside the folder of the worktrees.
    corpora = [os.path.join(up, "shared", "corpus") for up in (os.path.dirname(ROOT), os.path.dirname(os.path.dirname(ROOT)))]
    ap.add_argument("--corpus", default=next((c for c in corpora if os.path.isdir(c)), corpora[0]))
    ap.add_argument("--check", type=int, default=20, help="generated books whose EPUBs epubcheck looks at")
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    ap.add_argument("--work", default="/tmp/orvane-bench-epub")
    args = ap.parse_args()

    cli = os.path.join(args.bin, "orvane-cli")
    generated = generate(os.path.join(args.work, "books"), args.count, BATCHES)
    corpus = corpus_books(args.corpus, cli, args.work) if os.path.isdir(args.corpus) else []
    print("%d generated books, %d valid corpus books" % (len(generated), len(corpus)), file=sys.stderr)

    programs = [("orvane-cli", None)]
    if shutil.which("pandoc"):
        # pandoc 2.17 fails on FB2 books with nested titled sections unless the table of
        # contents has one level, and finds the cover only among files on disk (extracted
        # into the current folder).
        programs.append(("pandoc", lambda b, t: ["pandoc", "-f", "fb2", "-t", "epub3", "--toc-depth=1",
                                                 "--extract-media=.", "-o", t, b]))
    else:
        print("pandoc is not installed (apt-get install pandoc): no ratio", file=sys.stderr)
    if shutil.which("ebook-convert"):
        programs.append(("ebook-convert", lambda b, t: ["ebook-convert", b, t]))

    results = {}
    for set_name, books in (("generated", generated), ("corpus", corpus)):
        if not books:
            continue
        for name, cmd_of in programs:
            out = os.path.join(args.work, "out", set_name, name)
            if cmd_of is None:
                results[(set_name, name)] = run_ours(cli, books, out)
            else:
                results[(set_name, name)] = run_each(cmd_of, books, out, name)

    print("%-10s %-14s %8s %10s %10s" % ("books", "program", "count", "seconds", "per book"))
    for (set_name, name), (elapsed, made) in results.items():
        n = len(generated if set_name == "generated" else corpus)
        print("%-10s %-14s %8d %10.2f %9.1fms" % (set_name, name, n, elapsed, 1000 * elapsed / max(1, n)))
    for set_name in ("generated", "corpus"):
        if (set_name, "pandoc") in results:
            ratio = results[(set_name, "orvane-cli")][0] / results[(set_name, "pandoc")][0]
            print("%s: orvane-cli / pandoc = %.3f (goal: at most 0.1)" % (set_name, ratio))

    # epubcheck: every corpus book, the first --check generated ones.
    checked = sorted(corpus) + generated[: args.check]
    for name, _ in programs:
        passed = failed = 0
        failures = []
        for book in checked:
            set_name = "corpus" if book in corpus else "generated"
            epub = results.get((set_name, name), (0, {}))[1].get(book)
            if not epub:
                continue
            if epubcheck_passes(epub):
                passed += 1
            else:
                failed += 1
                failures.append(os.path.basename(book))
        print("epubcheck, %s: %d passed, %d failed%s" % (name, passed, failed,
                                                        (": " + ", ".join(failures[:10])) if failures else ""))


if __name__ == "__main__":
    main()
