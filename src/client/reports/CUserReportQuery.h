#pragma once

#include "CResultOf.h"
#include "CSqlStatement.h"
#include "CUserReportRunner.h"

// A user report's stored query with its variables given the texts of their boxes, in one pass over
// the designer's text from left to right that never reads what it has put in. A variable is its
// name followed by one blank, in the code or inside a literal; comments and quoted names are left
// as written. No value becomes part of the statement's structure:
// - in the code a value is a number, bound as a parameter of the type the server gives the same
//   number written out (the blank after it stays); after "by" it is a column position, digits only;
// - a plain or dollar-quoted literal holding variables becomes one bound parameter whose value is
//   the literal's text with the values in place, so the server types it by its place as it typed
//   the literal;
// - where the grammar takes only a literal (a type name before it: date '...') and in an E''
//   literal, the value is written into an E'' literal with every quote and backslash escaped.
class CUserReportQuery
{
public:
    static CResultOf<CSqlStatement> build(const CUserReportRunner::Definition &definition,
                                          const CUserReportRunner::Texts &texts);
};
