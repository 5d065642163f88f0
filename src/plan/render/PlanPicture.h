#pragma once

#include <QSize>
#include <QString>

#include "files/FileResult.h"

class PlanModel;
class PlanView;
struct PlanStyle;

// Saving a view of the plan as a picture file.
namespace PlanPicture {

enum class Format { Png, Svg, Unknown };

// By the file name's extension, in any case.
Format FormatOf(const QString& path);

// Draws `view` (its size is the picture's) into a PNG or SVG file by the name's extension. The
// file is replaced only once the whole picture is written. A name of another kind, or a picture
// too large to draw, is refused before any file is touched.
FileResult Save(const QString& path, const PlanModel& model, const PlanView& view,
                const PlanStyle& style);

// The line under the plan for records left out: "3 records without coordinates"; empty for 0.
QString LeftOutText(int count);

}  // namespace PlanPicture
