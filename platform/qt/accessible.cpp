/*
 * Serves Qt's accessibility layer in two directions. When Qt asks about an object, the installed
 * factory picks an interface from the label's link and live flags. When a live label announces,
 * its interface is looked up again, hands the text to its one child and sends events about that
 * child. The child, its id and the text it last said are the state kept here; names, places and
 * handlers are read from the label on request.
 */
#include "platform/qt/accessible.h"

#include "platform/qt/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace platform::qt {
namespace {

// The download link: a link, read by its text, whose press action opens it
// as a click does.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(PacedClickLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return label()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    // The press action goes ahead of those the base class offers, and doAction must handle it
    // before passing the rest on.
    QStringList actionNames() const override { return QStringList(pressAction()) << QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            if (auto handler = label()->clicked) handler();  // a copy: it may unload the window
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    // These keys are handled by PacedClickLabel::keyPressEvent, so a change there belongs here
    // too.
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    PacedClickLabel* label() const { return static_cast<PacedClickLabel*>(widget()); }
};

class StatusAccessible;

// The notification inside the drawn name: named the name last announced,
// where the label is. It has no object of its own.
class Announcement final : public QAccessibleInterface {
public:
    explicit Announcement(PacedClickLabel* label) : label_(label) {}

    // The pointer turns null when the label is destroyed, so the methods that use the label test
    // it first.
    bool isValid() const override { return !label_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return label_ ? label_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(label_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Empty until the first say(), then the text last said, even if the label's own text has
    // changed since.
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? said_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!label_) return {};
        return {label_->mapToGlobal(QPoint(0, 0)), label_->size()};
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

    void say(const QString& text) { said_ = text; }

private:
    QPointer<PacedClickLabel> label_;
    QString said_;
};

// The drawn name: a status region read by its text, holding the
// notification.
class StatusAccessible final : public QAccessibleWidget {
public:
    explicit StatusAccessible(PacedClickLabel* label) : QAccessibleWidget(label, QAccessible::StatusBar) {}
    // The child has no QObject whose end would remove it from Qt's cache, so it is deleted here by
    // id. An id of 0 means it was never made.
    ~StatusAccessible() override {
        if (id_) QAccessible::deleteAccessibleInterface(id_);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? announcement() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Null is refused before announcement() runs, so such a question does not create the
        // child.
        return child && child == announcement() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return rect().contains(x, y) ? announcement() : nullptr;
    }

    // The notification named `text` comes up.
    void announce(const QString& text) {
        // The text is stored before the events go out, because a listener may read the name back
        // while handling them. The same name announced twice sends both events twice.
        Announcement* a = announcement();
        a->say(text);
        QAccessibleEvent named(a, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleEvent shown(a, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

private:
    // Made when first asked for; Qt keeps it until this one goes.
    Announcement* announcement() const {
        if (!id_) {
            auto* a = new Announcement(static_cast<PacedClickLabel*>(widget()));
            // Registering hands ownership to Qt, so only the id is kept, and the pointer is looked
            // up at each use.
            id_ = QAccessible::registerAccessibleInterface(a);
        }
        return static_cast<Announcement*>(QAccessible::accessibleInterface(id_));
    }

    // Mutable because child() and childAt() are const yet may create the child.
    mutable QAccessible::Id id_ = 0;
};

}  // namespace

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    // A dynamic_cast, since PacedClickLabel declares no Q_OBJECT for qobject_cast or the class
    // name to go by. A null object ends here too.
    auto* label = dynamic_cast<PacedClickLabel*>(object);
    if (!label) return nullptr;
    // Link is tested first: a label both link and live gets LinkAccessible, and announceText then
    // finds no StatusAccessible and stays silent.
    if (label->isLink()) return new LinkAccessible(label);
    if (label->isLive()) return new StatusAccessible(label);
    return nullptr;
}

void installAccessibleInterfaces() {
    // The static's initializer runs once, so repeated calls install one factory.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

void announceText(PacedClickLabel* label) {
    if (!QAccessible::isActive() || label->text().isEmpty()) return;
    // The text is the one painted last: a change still held back by the pace is not announced yet.
    if (auto* status = dynamic_cast<StatusAccessible*>(QAccessible::queryAccessibleInterface(label)))
        status->announce(label->text());
}

}  // namespace platform::qt
