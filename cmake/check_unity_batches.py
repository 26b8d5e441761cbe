"""Checks the batches of a component's unity build (CMake's UNITY_BUILD in its
GROUP mode, see cmake/QentComponent.cmake).

A batch is one translation unit that includes several source files, so what
one file keeps to itself (names in an anonymous namespace, `static` names and
`const` or `constexpr` constants at namespace scope, macros) is seen by the
other files of the batch. A name two files of a batch both define is either a
compile error or, worse, a silent change: a call in the later file may pick
the earlier file's overload, or find its variable. A macro a file leaves
defined rewrites the files after it (whichever order the batch includes them
in). Both are refused here, before the batch is compiled, naming the files
and the name.

  check_unity_batches.py STAMP --batch SOURCE... [--batch SOURCE...]...

Each --batch lists the sources of one batch (the files of one UNITY_GROUP).
STAMP is written when every batch passes. The scan is textual: it reads the
forms and the layout (clang-format) the code base keeps, and errs towards
naming a pair of files too many (a name in two different named namespaces,
say).
"""

import re
import sys

IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = {
    "const", "constexpr", "static", "inline", "extern", "volatile", "unsigned", "signed", "struct", "class",
    "enum", "union", "typename", "template", "operator", "return", "auto", "thread_local", "mutable", "noexcept",
}


def strip_comments_and_literals(text):
    """The text with comments, string and character literals blanked (line ends kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i + 2)
            delimiter = text[i + 2:k]
            j = text.find(")" + delimiter + '"', k)
            j = n if j < 0 else j + len(delimiter) + 2
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def without_directives(text):
    """The text with preprocessor lines (and their continuations) blanked."""
    lines = text.split("\n")
    continued = False
    for index, line in enumerate(lines):
        directive = continued or line.lstrip().startswith("#")
        continued = directive and line.endswith("\\")
        if directive:
            lines[index] = ""
    return "\n".join(lines)


def macros_left_defined(text):
    """Macros the file defines and does not undefine after its last definition."""
    defined = {}
    for number, line in enumerate(text.splitlines(), 1):
        match = re.match(r"\s*#\s*(define|undef)\s+([A-Za-z_]\w*)", line)
        if match:
            if match.group(1) == "define":
                defined[match.group(2)] = number
            else:
                defined.pop(match.group(2), None)
    return defined


def declared_name(head):
    """The name a declaration or definition at namespace scope introduces, or None."""
    head = re.sub(r"^\s*template\s*<[^{;]*?>\s*", "", head.strip())
    if not head or head.startswith(("using namespace", "#", "extern \"", "static_assert", "friend")):
        return None
    alias = re.match(r"(?:using|namespace)\s+([A-Za-z_]\w*)\s*=", head)
    if alias:
        return alias.group(1)
    if head.startswith("using "):
        return None  # a using-declaration names an entity declared elsewhere
    if head.startswith("typedef "):
        names = IDENTIFIER.findall(re.sub(r"\([^()]*\)\s*$", "", head))
        return names[-1] if names else None
    # A function: the identifier before the first top-level parenthesis, unless
    # it is qualified (a member or a name of another namespace defined here).
    depth = 0
    for index, c in enumerate(head):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c in "=[{" and depth <= 0:
            break
        elif c == "(" and depth <= 0:
            before = head[:index].rstrip()
            match = re.search(r"(::\s*)?(~?[A-Za-z_]\w*)$", before)
            if not match or match.group(1) or "operator" in before.split()[-1:]:
                return None
            if before == match.group(2):
                return None  # no type before the name: a macro's call (GoogleTest's TEST(...) {...})
            if match.group(2) == "PrintTo":
                # GoogleTest's printer of a file's own type, as an operator<< is:
                # found through that type, never picked for another's.
                return None
            name = match.group(2)
            return None if name in KEYWORDS else name
    # A variable or constant: the last identifier before the initialiser or the
    # bounds, unless it is qualified (a static member of a class defined here).
    declarator = re.split(r"[=\[{]", head, maxsplit=1)[0]
    if re.search(r"::\s*[A-Za-z_]\w*\s*$", declarator):
        return None
    words = IDENTIFIER.findall(declarator)
    names = [name for name in words if name not in KEYWORDS]
    return names[-1] if len(words) >= 2 and names else None


def alias_of(head):
    """("using", type) for a type alias (a typedef of a plain type too), ("namespace",
    name) for a namespace alias, else None: two equal ones are one type, one namespace."""
    alias = re.match(r"(using|namespace)\s+[A-Za-z_]\w*\s*=\s*(.*)$", head)
    if alias:
        return alias.group(1, 2)
    typedef = re.match(r"typedef\s+([^()]*?)\s*\b[A-Za-z_]\w*$", head)
    return ("using", typedef.group(1)) if typedef else None


def internal_constant(head):
    """Whether the statement defines a constant at namespace scope, which the
    file keeps to itself without `static` (a const object has internal linkage
    unless it is declared extern or inline)."""
    if not re.match(r"^(?:const|constexpr)\b", head) or re.search(r"\b(?:extern|inline)\b", head):
        return False
    return "(" not in re.split(r"[=\[{]", head, maxsplit=1)[0]  # a function has its parameters there


def file_local_names(text):
    """{name: (line, alias)} for the names the file keeps to itself at namespace
    scope; alias is the kind and the text of a type or namespace alias (two equal
    aliases are one type, one namespace), else None."""
    names = {}
    stack = []  # per open brace that is a namespace: "anonymous" or "named"
    statement_start = 0
    after_type = False  # the statement goes on after a type's body: `struct X {...} variable;`

    def local():
        return "anonymous" in stack

    def kept_to_itself(head):
        return local() or head.startswith("static ") or internal_constant(head)

    def line_of(index):
        return text.count("\n", 0, index) + 1

    def record(name, index, alias=None):
        if name and name not in names:
            names[name] = (line_of(index), alias)

    def matching_brace(index):
        depth = 0
        for j in range(index, len(text)):
            if text[j] == "{":
                depth += 1
            elif text[j] == "}":
                depth -= 1
                if depth == 0:
                    return j
        return len(text) - 1

    i = 0
    while i < len(text):
        c = text[i]
        if c not in "{};":
            i += 1
            continue
        head = " ".join(text[statement_start:i].split())
        where = statement_start + len(text[statement_start:i]) - len(text[statement_start:i].lstrip())
        if c == "}":
            if stack:
                stack.pop()
            statement_start = i + 1
        elif c == ";":
            if after_type and (local() or head.startswith("static ")):
                for name in IDENTIFIER.findall(re.split(r"[=\[{]", head, maxsplit=1)[0]):
                    record(name, where)
            elif kept_to_itself(head):
                record(declared_name(head), where, alias_of(head))
            after_type = False
            statement_start = i + 1
        elif re.match(r"^(inline\s+)?namespace$", head):
            stack.append("anonymous")
            statement_start = i + 1
        elif re.match(r"^(inline\s+)?namespace\s+[\w:]+$", head) or head.startswith('extern "'):
            stack.append("named")
            statement_start = i + 1
        else:
            # A body at namespace scope: a type, an enum or a function. Its
            # inside is skipped; what follows the closing brace up to the next
            # `;` may still declare variables of the type.
            close = matching_brace(i)
            if after_type:
                head = "struct " + head  # `} variable{...};`: the variable's initialiser
            after_type = False
            if kept_to_itself(head):
                unscoped_enum = re.match(r"^(?:typedef\s+)?enum(?:\s+([A-Za-z_]\w*))?(?:\s*:[\w\s:]+)?$", head)
                type_head = re.match(r"^(?:typedef\s+)?(?:template\s*<.*>\s*)?(?:struct|class|union|enum\s+class|"
                                     r"enum\s+struct)\s+([A-Za-z_]\w*)(?:\s+final)?(?:\s*:[^()]*)?$", head)
                if unscoped_enum:
                    record(unscoped_enum.group(1), where)
                    for item in text[i + 1:close].split(","):
                        enumerator = IDENTIFIER.match(item.strip())
                        if enumerator:
                            record(enumerator.group(0), i + 1 + text[i + 1:close].find(enumerator.group(0)))
                elif type_head:
                    if "::" not in head.split(":")[0]:
                        record(type_head.group(1), where)
                elif not re.match(r"^(?:typedef\s+)?(?:struct|class|union)$", head):
                    record(declared_name(head), where)
            after_type = "(" not in head and bool(
                re.match(r"^(?:static\s+|const\s+|constexpr\s+)*(?:typedef\s+)?(?:struct|class|union|enum)\b", head))
            i = close
            statement_start = close + 1
        i += 1
    return names


def batches_of(arguments):
    """The lists of sources after each --batch."""
    batches = []
    for argument in arguments:
        if argument == "--batch":
            batches.append([])
        elif batches:
            batches[-1].append(argument)
        else:
            raise SystemExit(f"check_unity_batches.py: {argument}: expected --batch before the sources")
    return batches


def batch_problems(sources):
    """The names two files of one batch define, and the macros a file of it leaves defined."""
    problems = []
    seen = {}  # name -> (source, line, alias)
    for source in sources:
        with open(source, encoding="utf-8", errors="replace") as handle:
            raw = handle.read()
        text = without_directives(strip_comments_and_literals(raw))
        for name, (number, alias) in file_local_names(text).items():
            if name in seen and (alias is None or alias != seen[name][2]):
                other, other_line, _ = seen[name]
                problems.append(f"{source}:{number}: '{name}' is also defined by {other}:{other_line}, "
                                f"in the same unity batch")
            elif name not in seen:
                seen[name] = (source, number, alias)
        if len(sources) > 1:
            for name, number in macros_left_defined(raw).items():
                problems.append(f"{source}:{number}: macro '{name}' stays defined for the other files "
                                f"of its unity batch; #undef it at the end of the file")
    return problems


def main(argv):
    stamp = argv[1]
    batches = batches_of(argv[2:])
    problems = [problem for batch in batches for problem in batch_problems(batch)]
    if problems:
        sys.stderr.write("\n".join(problems) + "\n")
        sys.stderr.write("Give one of the names a name of its own (or share one definition through a header), "
                         "or set SKIP_UNITY_BUILD_INCLUSION on the file (docs/DEVELOPING.md).\n")
        return 1
    with open(stamp, "w", encoding="utf-8") as handle:
        handle.write("".join(" ".join(batch) + "\n" for batch in batches))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
