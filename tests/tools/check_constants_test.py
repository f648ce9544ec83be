#!/usr/bin/env python3
"""The constants check on small header trees: a name defined by two headers fails the build,
with two values or one; members, locals and other namespaces do not.
  check_constants_test.py <path of tools/check-constants>"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = None

FIRST = """#pragma once
namespace ludorax {
inline constexpr wchar_t kIniName[] = L"first.ini";
constexpr int kShared = 3;
namespace inner { constexpr int kDeep = 1; }
inline constexpr int kTable[] = {1, 2,
                                 3};
class Holder { static constexpr int kMember = 1; };
inline void Use() { constexpr int kLocal = 1; (void)kLocal; }
constexpr char kBraces[] = "{;}";  // text is not structure
}  // namespace ludorax
"""


def run_check(headers):
    with tempfile.TemporaryDirectory() as root:
        for relative, text in headers.items():
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckConstants(unittest.TestCase):
    def test_members_locals_and_other_namespaces_pass(self):
        second = """namespace ludorax {
class Other { static constexpr int kMember = 2; };
inline void Use2() { constexpr int kLocal = 2; (void)kLocal; }
}
namespace elsewhere { constexpr int kShared = 9; }  // another namespace, another name
"""
        code, errors = run_check({"a/First.h": FIRST, "b/Second.h": second})
        self.assertEqual(code, 0, errors)

    def test_each_name_given_two_values_by_two_headers_fails(self):
        cases = {
            "ludorax::kIniName": 'namespace ludorax { inline constexpr wchar_t kIniName[] = L"second.ini"; }\n',
            "ludorax::inner::kDeep": "namespace ludorax::inner { constexpr int kDeep = 2; }\n",
            "ludorax::kTable": "namespace ludorax {\ninline constexpr int kTable[] = {1, 2, 4};\n}\n",
            "ludorax::kBraces": 'namespace ludorax { constexpr char kBraces[] = "{}"; }\n',
        }
        for name, second in cases.items():
            with self.subTest(name=name):
                code, errors = run_check({"a/First.h": FIRST, "b/Second.h": second})
                self.assertEqual(code, 1)
                self.assertIn(name + " has different values", errors)
                self.assertIn("a/First.h", errors)
                self.assertIn("b/Second.h", errors)

    def test_a_name_defined_by_two_headers_with_one_value_fails(self):
        second = "namespace ludorax { constexpr int kShared = 3; }\n"
        code, errors = run_check({"a/First.h": FIRST, "b/Second.h": second})
        self.assertEqual(code, 1)
        self.assertIn("ludorax::kShared has two definitions", errors)
        self.assertIn("b/Second.h", errors)

    def test_one_header_may_define_a_name_twice(self):
        one = """namespace ludorax {
#ifdef _WIN64
constexpr int kWidth = 64;
#else
constexpr int kWidth = 32;
#endif
}
"""
        code, errors = run_check({"One.h": one})
        self.assertEqual(code, 0, errors)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main()
