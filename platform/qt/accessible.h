#pragma once
// What screen readers learn of the program's labels beyond Qt's own: the
// download link is a link that can be pressed, and the drawn name tells
// them when a name is drawn.
//
// Orca, Debian's screen reader, takes no notice of a label whose text
// changes, and Qt 6.4 has no event that asks a screen reader to speak. What
// Orca does speak is a notification that comes up, and inside a status bar
// it speaks just the notification's text. So the drawn name is a status
// region (AT-SPI's status bar, as the web's role="status" is), polite by
// nature, and holds one notification, named the name, that comes up each
// time a name is announced.

class QAccessibleInterface;
class QObject;
class QString;

namespace platform::qt {

// Qt asks this for the interface of each object; it answers for the
// program's link and live labels, and leaves every other to Qt.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object);

// Once, before the first window: makes Qt ask accessibleFor.
void installAccessibleInterfaces();

class PacedClickLabel;
// Tells screen readers the label's text, as above. Nothing where no screen
// reader listens.
void announceText(PacedClickLabel* label);

}  // namespace platform::qt
