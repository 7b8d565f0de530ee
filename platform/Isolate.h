#pragma once

#include <QString>

namespace vopra {

// `text` from a file, to stand beside other text in one string: wrapped in FIRST STRONG ISOLATE
// and POP DIRECTIONAL ISOLATE where it holds a right-to-left or directional character, so that
// its direction never reorders what stands beside it, nor sets the direction of the whole
// string; its own isolates are balanced so that none reaches beyond it. Text without such a
// character cannot reorder its neighbours and stays as it is.
QString Isolated(const QString& text);

} // namespace vopra
