#pragma once
// Translates a form or frame: the caption, text hint, hint, list items and
// column captions of every named component, each under a key made of the
// root's class name, a dot and the component's name ("TFmtGeneralFrame.
// chkTrim", "...chkTrim.Hint", "...cmbLineEnding.Item2", "...Column0").

#include "host/vcl/Classes.h"

#include <string>

namespace kavo::ide {

// Nothing for a missing root.
void LocalizeComponent(host::vcl::TComponent* ARoot);

// A published string property with a non-empty value gets Tr(key, value)
// when that differs; empty values and missing or non-string properties stay.
void TranslateStrProp(host::vcl::TObject* AInstance, const std::u16string& APropName, const std::u16string& AKey);
// The "Items" string list of the control, when it may be touched.
void TranslateItemsProp(host::vcl::TComponent* AControl, const std::u16string& AKey);
// Every non-empty item i under key + ".Item" + i; the control's selected
// item index is kept.
void TranslateItems(host::vcl::TComponent* AControl, host::vcl::TStrings* AList, const std::u16string& AKey);
// The non-empty captions of the control's "Columns" collection, column i under key + ".Column" + i.
void TranslateColumns(host::vcl::TComponent* AControl, const std::u16string& AKey);
// False only for a windowed control without a window and without a form
// above it (itself included).
bool CanTouchItems(host::vcl::TComponent* AControl);

} // namespace kavo::ide
