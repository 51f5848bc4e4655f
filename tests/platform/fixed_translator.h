#pragma once

// A translator that turns Qt's own button texts into Croatian, to show that
// the boxes' buttons keep their English texts whatever is installed.

#include <QTranslator>

class CroatianButtonTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        const QByteArray source(sourceText);
        if (source == "OK" || source == "&OK")
            return QStringLiteral("U redu");
        if (source == "Cancel" || source == "&Cancel")
            return QStringLiteral("Odustani");
        return {};
    }
};
