#pragma once

#include <QColor>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// Colour values as the settings and the components keep them: red in the lowest byte, green in the
// second, blue in the third. A negative value whose low 31 bits are 0 to 24 names a system colour.
QColor fromColorRef(qint32 value);
qint32 toColorRef(const QColor& color);

// The index a system colour code names, or nothing for a plain colour or an index past 24.
std::optional<int> systemColorIndex(qint32 value);

// The current colour of a system colour index (0 to 24), taken from the application palette's
// matching role; black for an index outside that range.
QColor systemColor(int index);

// A colour value with a system colour code replaced by that colour's current value.
qint32 resolveColorRef(qint32 value);

}  // namespace quorlix
