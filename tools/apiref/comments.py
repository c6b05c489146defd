"""The header's doc comments: the functions and groups of norlak.h with their comments
(read_header), their paragraphs, and the generated blocks in them (remove_block, wrap)."""
import re
import sys

HEADER = "inc/norlak/norlak.h"
WIDTH = 100  # comment lines are wrapped at this column where they can be


COMMENT_RE = re.compile(r"/\*\*.*?\*/", re.S)
DECL_RE = re.compile(r"\s*NRK_API\s+([^;(]*?)\b(nrk\w+)\s*\(")


class Comment:
    """A /** ... */ block: its span in the header and its lines without the ' * ' prefix (the
    star indented as the closing one is)."""

    def __init__(self, text, start, end):
        self.start, self.end = start, end
        raw = text[start:end].split("\n")
        self.head, self.tail = raw[0], raw[-1]
        self.star = re.match(r"\s*", self.tail).group(0) + "*"
        self.lines = []
        for line in raw[1:-1]:
            if line.startswith(self.star + " "):
                self.lines.append(line[len(self.star) + 1:])
            elif line.strip() == "*":
                self.lines.append("")
            elif line.startswith(self.star):
                self.lines.append(line[len(self.star):])
            else:
                sys.exit(f"apiref: {HEADER}: a doc comment line that does not begin with {self.star!r}: {line!r}")
        self.original = self.render()

    def render(self):
        body = [f"{self.star} {l}" if l else self.star for l in self.lines]
        return "\n".join([self.head] + body + [self.tail])


class Function:
    def __init__(self, name, result, comment, group):
        self.name, self.result, self.comment, self.group = name, result, comment, group


class Group:
    def __init__(self, ident, title, comment):
        self.ident, self.title, self.comment, self.functions = ident, title, comment, []


def read_header(text):
    """The functions (with their comments) and the groups, in header order."""
    functions, groups, current = [], [], None
    for m in COMMENT_RE.finditer(text):
        if "\n" not in m.group(0):
            if "@}" in m.group(0):
                current = None
            continue
        d = DECL_RE.match(text, m.end())
        if not d and "@defgroup" not in m.group(0):
            continue  # the comment of a type, a value or a macro
        c = Comment(text, m.start(), m.end())
        g = next((re.match(r"@defgroup\s+(\w+)\s+(.*)", l) for l in c.lines if l.startswith("@defgroup")), None)
        if g:
            current = Group(g.group(1), g.group(2).strip(), c)
            groups.append(current)
            if "@{" not in c.lines:
                current = None
        elif d:
            f = Function(d.group(2), " ".join(d.group(1).split()), c, current)
            functions.append(f)
            if current:
                current.functions.append(f)
    return functions, groups


def paragraphs(lines):
    """(first, last) line indexes of each paragraph (runs of non-blank lines)."""
    out, start = [], None
    for i, l in enumerate(lines + [""]):
        if l.strip() and start is None:
            start = i
        elif not l.strip() and start is not None:
            out.append((start, i - 1))
            start = None
    return out


def brief(lines):
    """The @brief text, joined."""
    for a, b in paragraphs(lines):
        if lines[a].startswith("@brief"):
            text = " ".join(l.strip() for l in lines[a:b + 1])
            return text[len("@brief"):].strip()
    return ""


def return_text(lines):
    """The @return paragraph: up to a blank line or a line that starts with '@'."""
    for i, l in enumerate(lines):
        if l.startswith("@return"):
            out = [l[len("@return"):]]
            for k in lines[i + 1:]:
                if not k.strip() or k.lstrip().startswith("@"):
                    break
                out.append(k)
            return " ".join(" ".join(out).split())
    return None


def remove_block(lines, begins, ends):
    """Drops a generated block (the lines from one for which begins() holds to the one
    ends() accepts) and the blank line before it. Returns the block's lines or None."""
    for i, l in enumerate(lines):
        if begins(l):
            j = i
            while j + 1 < len(lines) and not ends(lines, j):
                j += 1
            block = lines[i:j + 1]
            first = i - 1 if i > 0 and not lines[i - 1].strip() else i
            del lines[first:j + 1]
            return block
    return None


# A continuation line must not begin like a list item.
LIST_MARK_RE = re.compile(r"[-+*] |\d+\. ")


def wrap(line, indent="  "):
    """Splits a list line so that ' * ' + line stays within WIDTH: at the last space outside
    backticks, else (a long expression) at a space inside one, after an operator where it can
    (Doxygen joins the lines of a code span with a space)."""
    out, limit, carried = [], WIDTH - 3, False
    while len(line) > limit:
        ticks, outside, inside, after_op = 1 if carried else 0, -1, -1, -1
        for i, ch in enumerate(line[:limit + 1]):
            if ch == "`":
                ticks += 1
            elif ch == " " and i > len(indent) + 2 and not LIST_MARK_RE.match(line, i + 1):
                if ticks % 2 == 0:
                    outside = i
                elif not (carried and ticks == 1) and re.match(r"[\w(]", line[i + 1]):
                    # A code span breaks once at most: Doxygen ends one at a second line break.
                    inside = i
                    if line[i - 1] in "?:|&+-*/%=<>!":
                        after_op = i
        if after_op >= limit // 2:
            inside = after_op
        cut = outside if outside >= limit // 2 or inside < 0 else inside
        if cut < 0:
            break
        carried = (carried + line[:cut].count("`")) % 2 == 1
        out.append(line[:cut])
        line = indent + line[cut + 1:]
    return out + [line]


def block_ends(lines, j):
    """A generated block runs to the next blank line or line that starts with '@'."""
    nxt = lines[j + 1] if j + 1 < len(lines) else ""
    return not nxt.strip() or nxt.startswith("@")
