#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "codes/CodeTable.h"

// How one group of points is drawn: a table entry, an unknown code's own layer, or the stations.
struct DrawStyle {
    QString label;  // what a legend shows: the code, "(no code)" or "Stations"
    QString layer;
    int colour = 7;
    PointSymbol symbol = PointSymbol::Circle;
    LineKind line = LineKind::None;
};

// The styles of a survey's points, each made once and numbered in the order first used: one per
// table entry (its numbered lines share it), one per unknown code's layer, one for the stations.
class StyleBook {
public:
    static constexpr const char* kStationLayer = "STATIONS";
    static constexpr int kStationColour = 1;

    explicit StyleBook(const CodeTable& table) : m_table(table) {}

    // The style of a point with this code cell (code-page bytes).
    int StyleOf(const QByteArray& codeCell);
    int StationStyle();

    const QList<DrawStyle>& Styles() const { return m_styles; }
    QList<DrawStyle> TakeStyles() { return std::move(m_styles); }

private:
    int Add(const QString& key, DrawStyle style);

    const CodeTable& m_table;
    QList<DrawStyle> m_styles;
    QHash<QByteArray, int> m_styleOfCell;
    QHash<QString, int> m_styleOfKey;
    int m_stationStyle = -1;
};
