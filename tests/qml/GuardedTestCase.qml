import QtQuick
import QtTest

// A test case that fails on a broken binding: a binding loop, a type error or a value
// QML could not assign is a fault even where the screen still looks right.
TestCase {
    function init() {
        failOnWarning(/Binding loop|TypeError|ReferenceError|Unable to assign/)
        prepare()
    }
    // What a case does before each test of its own.
    function prepare() {}
}
