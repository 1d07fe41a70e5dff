// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "atspi_signatures.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <QXmlStreamReader>

namespace pimarok {

AtSpiObjectDescription parseIntrospection(const QString &xml)
{
    AtSpiObjectDescription description;
    // The bridge gives the interface elements alone; QtDBus puts them in a
    // node of its own.
    QXmlStreamReader reader(QStringLiteral("<node>%1</node>").arg(xml));
    AtSpiInterface *interface = nullptr;
    QString *method = nullptr; // the signature being read
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (reader.name() == u"interface")
                interface = nullptr;
            else if (reader.name() == u"method")
                method = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString name = attributes.value(QLatin1StringView("name")).toString();
        if (reader.name() == u"interface") {
            interface = &description[name];
        } else if (!interface) {
            continue;
        } else if (reader.name() == u"method") {
            method = &interface->methods[name];
        } else if (reader.name() == u"arg") {
            // A method's arguments are "in" unless they say otherwise; a
            // signal's are not read.
            if (method && attributes.value(QLatin1StringView("direction")) != u"out")
                method->append(attributes.value(QLatin1StringView("type")));
        } else if (reader.name() == u"property") {
            AtSpiProperty property;
            property.type = attributes.value(QLatin1StringView("type")).toString();
            property.writable = attributes.value(QLatin1StringView("access")).contains(u"write");
            interface->properties.insert(name, property);
        } else if (reader.name() == u"signal") {
            method = nullptr;
        }
    }
    if (reader.hasError())
        return {};
    return description;
}

} // namespace pimarok

#endif
