#pragma once

// Looks at the message box that a piece of code opens, from a timer that fires
// inside the box's own event loop, then closes it. What the box showed is
// recorded and checked after it has closed, so that a failed check never
// leaves a box open.

#include "box_watchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

struct SeenBox {
    bool seen = false;
    bool active = false;
    bool modal = false;
    bool hasParent = true;
    bool closed = false; // by the close action, not by the probe's fallback
    QString caption;
    QString text;
    QString labelText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // from left to right
    QString defaultButton;
    QString escapeButton;
    QString focused;
    QPoint centre;
    QPoint screenCentre;
};

// Runs open(), which should show a modal message box; closeBox(box) is then
// called from inside the box's loop and should close it.
inline SeenBox probeModalBox(const std::function<void()>& open, const std::function<void(QMessageBox*)>& closeBox)
{
    SeenBox seen;
    const tervalo::test::ExpectedBoxes expected;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.seen = true;
        // Activation comes through the event queue; a user's keys reach the
        // box only once it is active.
        seen.active = QTest::qWaitForWindowActive(box, 2000);
        seen.modal = box->isModal();
        seen.hasParent = box->parentWidget() != nullptr;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelText = label->text();
            seen.labelFormat = label->textFormat();
        }
        seen.icon = box->icon();
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QAbstractButton* button : buttons)
            seen.buttons << button->text();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        if (box->escapeButton())
            seen.escapeButton = box->escapeButton()->text();
        if (auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
            seen.focused = focused->text();
        seen.centre = box->frameGeometry().center();
        seen.screenCentre = box->screen()->availableGeometry().center();
        closeBox(box);
        // Esc clicks its button with an animation that takes a moment.
        seen.closed = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
        if (!seen.closed)
            box->done(0);
    });
    open();
    if (!seen.seen)
        QApplication::processEvents(); // the timer runs here, finds no box and does nothing
    return seen;
}

// Centred on the screen, give or take the rounding of an odd size.
inline bool isCentred(const SeenBox& box)
{
    return (box.centre - box.screenCentre).manhattanLength() <= 2;
}

inline QByteArray centring(const SeenBox& box)
{
    return QStringLiteral("box centre %1,%2, screen centre %3,%4")
        .arg(box.centre.x())
        .arg(box.centre.y())
        .arg(box.screenCentre.x())
        .arg(box.screenCentre.y())
        .toUtf8();
}

inline std::function<void(QMessageBox*)> pressKey(Qt::Key key)
{
    return [key](QMessageBox* box) {
        // Keys go where the platform would deliver them: to the focused widget.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, key);
    };
}

inline std::function<void(QMessageBox*)> clickButton(const QString& text)
{
    return [text](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == text)
                button->click();
    };
}

inline std::function<void(QMessageBox*)> closeWindow()
{
    return [](QMessageBox* box) { box->close(); };
}
