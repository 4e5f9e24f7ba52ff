# Describes what a stopped frame can see -- each variable's address and the shape of its type --
# for Tarvelo's value reader, which reads the values itself from memory. Printing a type or
# making a variable object of a Free Pascal dynamic array crashes gdb, so only gdb's type
# records are walked here; no value is printed.
import re

import gdb


class _Types:
    def __init__(self):
        self.ids = {}
        self.rows = []

    def ref(self, t):
        # Named types are shared through their name; unnamed ones get a row of their own.
        k = (t.name, t.code, t.sizeof) if t.name else None
        if k is not None and k in self.ids:
            return self.ids[k]
        ident = str(len(self.rows))
        if k is not None:
            self.ids[k] = ident
        row = {"id": ident}
        self.rows.append(row)
        self._describe(t, row)
        return ident

    def _describe(self, t, row):
        name = t.name or ""
        row["name"] = name
        row["size"] = str(t.sizeof)
        s = t.strip_typedefs()
        upper = name.upper()
        code = s.code
        if upper == "ANSISTRING" or upper == "UNICODESTRING" or upper == "WIDESTRING":
            row["kind"] = "ansistring" if upper == "ANSISTRING" else "widestring"
        elif code == gdb.TYPE_CODE_STRUCT and _is_shortstring(s):
            row["kind"] = "shortstring"
            row["size"] = str(s.sizeof)
        elif code == gdb.TYPE_CODE_STRUCT:
            row["kind"] = "record"
            row["fields"] = [{"name": f.name or "", "offset": str(f.bitpos // 8),
                              "type": self.ref(f.type)} for f in s.fields()]
        elif code == gdb.TYPE_CODE_PTR:
            target = s.target()
            ts = target.strip_typedefs()
            if ts.code == gdb.TYPE_CODE_ARRAY and ts.sizeof == 0:
                row["kind"] = "dynarray"
                row["element"] = self.ref(ts.target())
            else:
                row["kind"] = "pointer"
                row["target"] = self.ref(target)
        elif code == gdb.TYPE_CODE_REF:
            row["kind"] = "reference"
            row["target"] = self.ref(s.target())
        elif code == gdb.TYPE_CODE_ARRAY:
            low, high = s.range()
            row["kind"] = "array"
            row["low"] = str(low)
            row["high"] = str(high)
            row["element"] = self.ref(s.target())
            row["index"] = _index_names(s)
        elif code == gdb.TYPE_CODE_ENUM:
            row["kind"] = "enum"
            row["names"] = [f.name for f in s.fields()]
            row["values"] = [str(f.enumval) for f in s.fields()]
        elif code == gdb.TYPE_CODE_SET:
            # gdb keeps a set's base type out of reach of Python; its name says the range.
            row["kind"] = "set"
            _describe_set(str(s), row)
        elif code == gdb.TYPE_CODE_BOOL:
            row["kind"] = "boolean"
        elif code == gdb.TYPE_CODE_CHAR:
            row["kind"] = "char"
        elif code == gdb.TYPE_CODE_FLT:
            row["kind"] = "real"
        elif code == gdb.TYPE_CODE_INT:
            row["kind"] = "integer"
            row["signed"] = "1" if s.is_signed else "0"
        elif code == gdb.TYPE_CODE_RANGE:
            target = s.target().strip_typedefs() if s.target() is not None else None
            if target is not None and target.code == gdb.TYPE_CODE_ENUM:
                row["kind"] = "enum"
                row["names"] = [f.name for f in target.fields()]
                row["values"] = [str(f.enumval) for f in target.fields()]
            elif target is not None and target.code == gdb.TYPE_CODE_CHAR:
                row["kind"] = "char"
            elif target is not None and target.code == gdb.TYPE_CODE_BOOL:
                row["kind"] = "boolean"
            else:
                row["kind"] = "integer"
                low, _ = s.range()
                row["signed"] = "1" if low < 0 else "0"
        else:
            row["kind"] = "unknown"


def _describe_set(text, row):
    m = re.match(r"set of (.+?)\.\.(.+)$", text.strip())
    row["low"] = "0"
    if m is None:
        base = text.strip()[len("set of "):].strip()
        try:
            t = gdb.lookup_type(base).strip_typedefs()
        except Exception:
            return
        if t.code == gdb.TYPE_CODE_ENUM:
            row["names"] = [f.name for f in t.fields()]
        elif t.code == gdb.TYPE_CODE_CHAR:
            row["base"] = "char"
        return
    first, last = m.group(1).strip(), m.group(2).strip()
    # Free Pascal stores bit n for ordinal n whatever the lower bound, and gdb writes the lower
    # bound of an enumeration's set as a number, so the upper one names the enumeration.
    if first[:1] in ("'", "#") or last[:1] in ("'", "#"):
        row["base"] = "char"
        return
    if re.match(r"^-?\d+$", last):
        return
    try:
        t = gdb.parse_and_eval(last).type.strip_typedefs()
    except Exception:
        return
    if t.code == gdb.TYPE_CODE_ENUM:
        row["names"] = [f.name for f in t.fields()]


def _is_shortstring(s):
    fields = s.fields()
    return (len(fields) == 2 and (fields[0].name or "").lower() == "length"
            and (fields[1].name or "").lower() == "st")


def _index_names(s):
    # Arrays indexed by an enumeration show the names of their slots.
    try:
        idx = s.fields()[0].type.strip_typedefs() if s.fields() else None
    except Exception:
        idx = None
    if idx is not None and idx.code == gdb.TYPE_CODE_RANGE and idx.target() is not None:
        idx = idx.target().strip_typedefs()
    if idx is not None and idx.code == gdb.TYPE_CODE_ENUM:
        return [f.name for f in idx.fields()]
    if idx is not None and idx.code == gdb.TYPE_CODE_CHAR:
        return ["char"]
    if idx is not None and idx.code == gdb.TYPE_CODE_BOOL:
        return ["boolean"]
    return []


def _frame_at(level):
    frame = gdb.newest_frame()
    for _ in range(level):
        older = frame.older()
        if older is None:
            raise gdb.GdbError("no frame")
        frame = older
    return frame


def _variables(frame, block, types, kind, out, seen):
    for sym in block:
        if not (sym.is_variable or sym.is_argument) or sym.name in seen:
            continue
        seen.add(sym.name)
        try:
            value = sym.value(frame) if sym.needs_frame else sym.value()
            address = value.address
            if sym.type.strip_typedefs().code == gdb.TYPE_CODE_REF:
                row_kind = "var"
            else:
                row_kind = "argument" if sym.is_argument else kind
            out.append({"name": sym.name, "kind": row_kind,
                        "address": "0x0" if address is None else hex(int(address)),
                        "type": types.ref(sym.type), "line": str(sym.line)})
        except Exception:
            out.append({"name": sym.name, "kind": kind, "address": "0x0", "type": "",
                        "line": str(sym.line)})


class _Scope(gdb.MICommand):
    """-tarvelo-scope LEVEL [globals]: the frame's variables and, when asked, the globals of
    the frame's own source file, with a table of the types they use."""

    def __init__(self):
        super().__init__("-tarvelo-scope")

    def invoke(self, argv):
        level = int(argv[0]) if argv else 0
        with_globals = len(argv) > 1 and argv[1] == "globals"
        frame = _frame_at(level)
        types = _Types()
        out = []
        seen = set()
        block = frame.block()
        while block is not None:
            _variables(frame, block, types, "local", out, seen)
            if block.function is not None:
                break
            block = block.superblock
        if with_globals:
            sal = frame.find_sal()
            filename = sal.symtab.filename if sal.symtab is not None else None
            for top in (frame.block().static_block, frame.block().global_block):
                for sym in top:
                    if not sym.is_variable or sym.name in seen:
                        continue
                    if sym.symtab is None or sym.symtab.filename != filename:
                        continue
                    seen.add(sym.name)
                    try:
                        address = sym.value().address
                        out.append({"name": sym.name, "kind": "global",
                                    "address": hex(int(address)), "type": types.ref(sym.type),
                                    "line": str(sym.line)})
                    except Exception:
                        out.append({"name": sym.name, "kind": "global", "address": "0x0",
                                    "type": "", "line": str(sym.line)})
        function = frame.function()
        return {"function": function.name if function is not None else "",
                "variables": out, "types": types.rows}


_Scope()


class _History(gdb.MICommand):
    """-tarvelo-history: whether the program is being replayed from its history, and, before
    a step that may turn out too slow to record, where it starts: the stack pointer and the
    program's routines on the stack, for -tarvelo-step-end."""

    def __init__(self):
        super().__init__("-tarvelo-history")

    def invoke(self, argv):
        text = gdb.execute("info record", to_string=True)
        replaying = "Replay mode" in text
        _StepEnd.start = None
        if not replaying:
            _StepEnd.start = _step_start()
        return {"replay": "1" if replaying else "0",
                "marked": "1" if _StepEnd.start is not None else "0"}


def _program_symtab():
    main = gdb.lookup_global_symbol("main")
    return main.symtab if main is not None else None


def _step_start():
    symtab = _program_symtab()
    if symtab is None:
        return None
    try:
        frame = gdb.newest_frame()
        sp = int(frame.read_register("sp"))
        line = frame.find_sal().line
        ranges = []
        while frame is not None:
            sal = frame.find_sal()
            if sal.symtab is not None and sal.symtab.filename == symtab.filename:
                block = frame.block()
                while block is not None and block.function is None:
                    block = block.superblock
                if block is not None:
                    ranges.append((block.start, block.end))
            frame = frame.older()
    except gdb.error:
        return None
    if not ranges:
        return None
    return {"sp": sp, "line": line, "ranges": ranges}


class _StepEnd(gdb.MICommand):
    """-tarvelo-step-end KIND: ends a step that was interrupted (recording it took too long)
    without recording and without unwinding the runtime library's frames, which have nothing
    to unwind them by. Breakpoints go on the program's lines where the step may end: for
    "next" the lines of the routines that were on the stack, in the step's frame or an outer
    one (by the stack pointer), other than the step's own line; for "finish" only the outer
    ones; for "step" every line of the program. "-tarvelo-step-end clear" removes them."""

    start = None
    placed = []

    def __init__(self):
        super().__init__("-tarvelo-step-end")

    def invoke(self, argv):
        for b in _StepEnd.placed:
            if b.is_valid():
                b.delete()
        _StepEnd.placed = []
        kind = argv[0] if argv else "clear"
        start = _StepEnd.start
        symtab = _program_symtab()
        if kind == "clear" or symtab is None or (kind != "step" and start is None):
            return {"placed": "0"}
        ranges = [(0, 1 << 64)] if kind == "step" else start["ranges"]
        if kind == "finish":
            ranges = ranges[1:]
        seen = set()
        for entry in symtab.linetable():
            pc = entry.pc
            if entry.line <= 0 or pc in seen:
                continue
            if not any(low <= pc < high for low, high in ranges):
                continue
            if kind == "next" and entry.line == start["line"] and \
                    start["ranges"][0][0] <= pc < start["ranges"][0][1]:
                continue
            seen.add(pc)
            b = gdb.Breakpoint("*0x%x" % pc, internal=True)
            if kind == "next":
                b.condition = "$sp >= 0x%x" % start["sp"]
            elif kind == "finish":
                b.condition = "$sp > 0x%x" % start["sp"]
            _StepEnd.placed.append(b)
        return {"placed": str(len(_StepEnd.placed))}


_History()
_StepEnd()
