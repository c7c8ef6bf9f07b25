/*
 * Searches depth first and goes on below a match, so a nested match follows the one around it.
 */
#include "ovx/data/ovx_aaxml.h"

QList<QDomElement> aaxml::elementsBelow(const QDomNode& node, const QString& tag)
{
    QList<QDomElement> found;
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == tag)
            found.append(child);
        found.append(elementsBelow(child, tag));
    }
    return found;
}
