#!/usr/bin/env python3
"""The command-reference check itself: which declarations count as commands, and that a
missing, stale or misplaced line fails it with the command's name in the message."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_commands  # noqa: E402


class DeclaredCommands(unittest.TestCase):
    CASES = [
        ("plain and overloaded declarations",
         "namespace qnb {\nint32_t a(int x);\nvoid b();\nvoid b(double& w,\n       double& h);\n}",
         ["a", "b", "b"]),
        ("reference, pointer, template and attribute return types",
         "namespace qnb {\nconst RtString& c();\nchar *d(int);\nstd::vector<uint8_t> e(const Model& m);\n"
         "[[noreturn]] void f(const char* why);\ntemplate <class T>\nvoid g(RtArray<T>& a, int32_t n = 0);\n}",
         ["c", "d", "e", "f", "g"]),
        ("functions defined in the header",
         "namespace qnb {\ninline int32_t h(int32_t id) { return id + 1; }\n"
         "template <class T>\nconstexpr bool i() {\n    if constexpr (true) { return x(1); }\n}\n}",
         ["h", "i"]),
        ("class members, enums, variables and aliases are no commands",
         "namespace qnb {\nclass K {\npublic:\n    void member();\n    static int s(int);\n};\n"
         "struct S { int v = 0; bool empty() const { return v == 0; } };\n"
         "enum E : int32_t { kA = (1 << 2), kB = 3 };\ninline constexpr int32_t kSize = max(1, 2);\n"
         "using Hook = void (*)(int);\ntypedef int (*Order)(int, int);\nextern const float kTable[4][3];\n"
         "bool operator==(const K& a, const K& b);\nfriend void swap(K&, K&);\n}",
         []),
        ("other namespaces, nested or anonymous, do not count",
         "namespace other { void o(); }\nnamespace qnb {\nnamespace detail { void p(); }\n"
         "namespace { void q(); }\nvoid r();\n}\nnamespace qnb::disk { void s(); }\nvoid t();",
         ["r"]),
        ("comments, strings and preprocessor lines cannot mislead the scanner",
         "// void fake1();\nnamespace qnb {\n/* void fake2(); { */\n#define MACRO(x) { x; }\n"
         "inline const char* u() { return \"} void fake3();\"; }\nchar v(char c = '}');\n}",
         ["u", "v"]),
    ]

    def test_cases(self):
        for title, source, expected in self.CASES:
            with self.subTest(title):
                self.assertEqual(check_commands.declared_commands(source), expected)


class CheckAgainstTheReference(unittest.TestCase):
    """A small tree of headers and a reference, run through the whole check."""

    def make_tree(self, root, reference):
        files = {
            "runtime/quenbit.h": '#include "runtime/low/low.h"\n#include "runtime/high/high.h"\n',
            "runtime/low/low.h": '#include "runtime/low/one.h"\n',
            "runtime/low/one.h": "namespace qnb {\nvoid first();\nint second(int);\n}\n",
            "runtime/high/high.h": '#include "runtime/high/two.h"\n#include "runtime/low/one.h"\n',
            "runtime/high/two.h": "namespace qnb {\nvoid third();\n}\n",
            "docs/commands.md": reference,
        }
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)

    def run_check(self, reference):
        with tempfile.TemporaryDirectory() as root:
            self.make_tree(root, reference)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check_commands.main(["check", root])
            return status, out.getvalue()

    def test_results(self):
        complete = "## low\n- `first`: a.\n- `second`: b.\n\n## high\n### two\n- `third`: c.\n"
        cases = [
            ("complete reference", complete, 0, ["all 3 public commands"]),
            ("a command without a line", complete.replace("- `second`: b.\n", ""), 1, ["low: second"]),
            ("a line for a command that is gone", complete + "- `fourth`: d.\n", 1, ["fourth"]),
            ("a line under another folder", complete.replace("- `third`: c.\n", "").replace(
                "## high", "- `third`: c.\n## high"), 1, ["third: listed under low"]),
        ]
        for title, reference, status, phrases in cases:
            with self.subTest(title):
                got_status, output = self.run_check(reference)
                self.assertEqual(got_status, status, output)
                for phrase in phrases:
                    self.assertIn(phrase, output)


if __name__ == "__main__":
    unittest.main()
