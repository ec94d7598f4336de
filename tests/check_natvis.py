#!/usr/bin/env python3
"""Checks what can be checked of the natvis file without Visual Studio: that it is well-formed
natvis, that it describes Stack<*>, and that every name its expressions use is a member of the
stack's record in the header, or of std::vector's layout in Microsoft's STL (_Mypair, _Myval2,
_Myfirst, _Mylast), the one it is written for.

    usage: check_natvis.py NATVIS HEADER
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

NAMESPACE = "{http://schemas.microsoft.com/vstudio/debugger/natvis/2010}"
STL_VECTOR_MEMBERS = {"_Mypair", "_Myval2", "_Myfirst", "_Mylast"}


def main(natvis_path, header_path):
    root = ElementTree.parse(natvis_path).getroot()
    if root.tag != NAMESPACE + "AutoVisualizer":
        sys.exit(f"the root is {root.tag}, not natvis's AutoVisualizer")
    types = [element.get("Name") for element in root.iter(NAMESPACE + "Type")]
    if types != ["Stack<*>"]:
        sys.exit(f"describes {types}, not Stack<*> alone")

    with open(header_path, encoding="utf-8") as header_file:
        header = header_file.read()
    record = re.search(r"^struct (?:\w+ )?qElem \{(.*?)\n\};", header, re.S | re.M)
    record_members = set(re.findall(r"^    \S+ (\w+)(?:\{\}| = )", record.group(1), re.M))
    known = STL_VECTOR_MEMBERS | record_members

    expressions = []
    for element in root.iter():
        text = element.text or ""
        if element.tag in (NAMESPACE + "Item", NAMESPACE + "Size", NAMESPACE + "ValueNode"):
            expressions.append(text)
        elif element.tag == NAMESPACE + "DisplayString":
            expressions += re.findall(r"\{([^}]*)\}", text)
        expressions.append(element.get("Condition") or "")
    used = set()
    for expression in expressions:
        used |= set(re.findall(r"(?<![\w$])[A-Za-z_]\w*", expression))
    unknown = used - known
    if unknown:
        sys.exit(f"names no member of the record or of the STL's vector: {sorted(unknown)}")
    if "data" not in used or "extra" in used:
        sys.exit("the items must be read from each record's data, and nothing else of it")
    print(f"natvis: well-formed, Stack<*>, members used: {sorted(used)}")


if __name__ == "__main__":
    main(*sys.argv[1:])
