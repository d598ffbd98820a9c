#!/usr/bin/env python3
"""Build the game's word list, assets/atw2-7check.txt, from Debian's SCOWL lists.

The list holds one block per word length (2 to 7 letters, in that order), each
block sorted alphabetically, one lowercase word per line. Each block takes its
words from the English and American "words" lists, most common level first,
until it holds exactly its count; within a level that gives more words than
still needed, the alphabetically first ones are taken. The abbreviations,
contractions, upper, proper-names and Roman-numeral lists are only used to
exclude words, as are letter plurals and the words in wordlist_denylist.txt.

Usage: tools/make_wordlist.py [--scowl-dir DIR] [--output FILE]
"""

import argparse
import os
import re
import string
import sys
from pathlib import Path

# (word length, number of words) in file order; the game finds each block by
# these counts, so they must not change.
BLOCKS = [(2, 47), (3, 589), (4, 2294), (5, 4266), (6, 6936), (7, 9203)]
SEARCHED_LONGEST = 6  # the seven-letter block is never searched

SPELLINGS = ("english", "american")
EXCLUDING_CATEGORIES = ("abbreviations", "contractions", "upper", "proper-names")
ROMAN_NUMERALS = "special-roman-numerals"

# Two-letter words ending in "s" are plurals of letter names ("bs", "cs",
# "es", ...), except these.
TWO_LETTER_S_WORDS = {"as", "is", "us"}

LOWERCASE_WORD = re.compile(rb"[a-z]+")

TOOLS_DIR = Path(__file__).resolve().parent
DEFAULT_SCOWL_DIR = Path("/usr/share/dict/scowl")
DEFAULT_OUTPUT = TOOLS_DIR.parent / "assets" / "atw2-7check.txt"
DENYLIST = TOOLS_DIR / "wordlist_denylist.txt"


class WordListError(Exception):
    pass


def read_lines(path):
    """Lines of a list file as bytes; SCOWL files need no decoding to be
    filtered, since only plain a-z lines are kept."""
    return path.read_bytes().split(b"\n")


def lowercase_words(path):
    return {line.decode("ascii") for line in read_lines(path)
            if LOWERCASE_WORD.fullmatch(line)}


def list_files(scowl_dir, prefix):
    """Files named PREFIX.LEVEL, as {level: path}."""
    files = {}
    for path in scowl_dir.glob(prefix + ".*"):
        level = path.name[len(prefix) + 1:]
        if level.isdigit():
            files[int(level)] = path
    return files


def words_by_level(scowl_dir):
    levels = {}
    for spelling in SPELLINGS:
        for level, path in list_files(scowl_dir, spelling + "-words").items():
            levels.setdefault(level, set()).update(lowercase_words(path))
    if not levels:
        raise WordListError(f"no SCOWL word lists in {scowl_dir} "
                            "(install the scowl package)")
    return dict(sorted(levels.items()))


def excluded_words(scowl_dir):
    prefixes = [f"{spelling}-{category}" for spelling in SPELLINGS
                for category in EXCLUDING_CATEGORIES] + [ROMAN_NUMERALS]
    excluded = set()
    for prefix in prefixes:
        for path in list_files(scowl_dir, prefix).values():
            excluded.update(line.decode("latin-1") for line in read_lines(path))
    return excluded


def read_denylist(path):
    words = set()
    for line in path.read_text(encoding="utf-8").splitlines():
        word = line.split("#", 1)[0].strip()
        if word:
            words.add(word)
    return words


def is_letter_plural(word):
    return len(word) == 2 and word.endswith("s") and word not in TWO_LETTER_S_WORDS


def fill_block(length, count, levels, unwanted, wanted=frozenset()):
    """The block's words, how many came from each level, and the last level
    it needed. Within that level the `wanted` words go first."""
    taken = set()
    from_level = {}
    last_level = None
    for level, words in levels.items():
        if len(taken) == count:
            break
        candidates = sorted(w for w in words if len(w) == length
                            and w not in unwanted and w not in taken)
        candidates.sort(key=lambda w: w not in wanted)  # stable: wanted first, each part alphabetical
        chosen = candidates[:count - len(taken)]
        taken.update(chosen)
        from_level[level] = len(chosen)
        last_level = level
    if len(taken) < count:
        raise WordListError(f"only {len(taken)} of {count} {length}-letter "
                            f"words available in SCOWL levels up to {max(levels)}")
    return sorted(taken), from_level, last_level


def missing_initials(blocks):
    """Letters that begin no word of the searched blocks (2 to 6 letters)."""
    initials = {w[0] for length, words, _, _ in blocks if length <= SEARCHED_LONGEST for w in words}
    return [c for c in string.ascii_lowercase if c not in initials]


def build(scowl_dir):
    levels = words_by_level(scowl_dir)
    unwanted = excluded_words(scowl_dir) | read_denylist(DENYLIST)
    unwanted |= {w for words in levels.values() for w in words if is_letter_plural(w)}
    fill = lambda wanted: [(length,) + fill_block(length, count, levels, unwanted, wanted)
                           for length, count in BLOCKS]
    blocks = fill(frozenset())
    # Every letter must begin some searched word (a challenge asks for words
    # beginning with each letter in turn): for a letter that begins none, the
    # alphabetically first such word of a block's last level takes the place
    # of that level's alphabetically last word.
    wanted = set()
    for letter in missing_initials(blocks):
        for length, words, _, last_level in blocks:
            if length > SEARCHED_LONGEST:
                continue
            options = sorted(w for w in levels[last_level] if len(w) == length and w[0] == letter
                             and w not in unwanted and w not in words)
            if options:
                wanted.add(options[0])
                break
        else:
            raise WordListError(f"no word of 2 to {SEARCHED_LONGEST} letters begins with {letter}")
    if wanted:
        blocks = fill(frozenset(wanted))
    return [(length, words, from_level) for length, words, from_level, _ in blocks], list(levels)


def print_level_counts(blocks, levels):
    print("letters " + "".join(f"{level:>6}" for level in levels) + "   total")
    for length, words, from_level in blocks:
        cells = "".join(f"{from_level.get(level, 0) or '-':>6}" for level in levels)
        print(f"{length:>7} {cells}{len(words):>8}")
    print(f"{'all':>7} {'':>{6 * len(levels)}}{sum(len(b[1]) for b in blocks):>8}")


def write_list(blocks, output):
    """Writes through a temporary file, so a failed run leaves the old list."""
    temporary = output.with_name(output.name + ".tmp")
    try:
        with open(temporary, "w", encoding="ascii", newline="\n") as file:
            for _, words, _ in blocks:
                file.writelines(word + "\n" for word in words)
        os.replace(temporary, output)
    except OSError as error:
        temporary.unlink(missing_ok=True)
        raise WordListError(f"cannot write {output}: {error.strerror}") from error


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scowl-dir", type=Path, default=DEFAULT_SCOWL_DIR)
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    args = parser.parse_args()
    try:
        blocks, levels = build(args.scowl_dir)
        write_list(blocks, args.output)
    except (WordListError, OSError) as error:
        sys.exit(f"make_wordlist: {error}")
    print_level_counts(blocks, levels)
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
