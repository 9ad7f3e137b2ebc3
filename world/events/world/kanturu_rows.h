#pragma once
// The reading of the Kanturu settings file that its four loaders share: the file's checks with each loader's
// own tag, and the timed rows of a list.
#include "common/log.h"
#include "world/events/world/kanturu.h"
#include "world/objects/scheduled_event.h"

#include <pugixml.hpp>

#include <array>
#include <exception>
#include <string>

namespace kanturu_rows
{
// The rows of a list from its first element on, in document order; a row past the array's size logs the format
// with the count and ends the list. Time is in seconds; timed rows (SwitchType 1), or every row when alwaysMs,
// hold milliseconds. The count read.
template <size_t N>
int Read(const pugi::xml_node& first, std::array<CKanturuStateInfo, N>& rows, const char* exceedFormat,
         const char* stateName = "State")
{
    rows.fill(CKanturuStateInfo{});
    int count = 0;
    for (pugi::xml_node row = first; row; row = row.next_sibling(first.name()))
    {
        if (count >= static_cast<int>(N))
        {
            gLog.MsgBox(exceedFormat, count);
            break;
        }
        CKanturuStateInfo& r = rows[static_cast<size_t>(count++)];
        r.State = event_xml::Int(row, stateName);
        r.Condition = event_xml::Int(row, "SwitchType");
        r.Value = event_xml::Int(row, "Time");
        if (r.Condition == 1)
            r.Value *= 1000;
    }
    return count;
}

// Loads the file for a loader: an empty path, a parse failure and an exception each go to the box with the
// tag; the read runs on the root element. The loaded flag is the result.
template <class ReadRoot>
int LoadFile(const std::string& path, const std::string& tag, const char* cantLoadFormat, int32_t& loaded,
             ReadRoot read)
{
    if (path.empty())
    {
        gLog.MsgBox("%s - File load error : File Name Error", tag.c_str());
        return 0;
    }
    loaded = 0;
    try
    {
        pugi::xml_document doc;
        if (!event_xml::Load(doc, path, cantLoadFormat))
            return 0;
        read(doc.child("KanturuEvent"));
    }
    catch (const std::exception&)
    {
        gLog.MsgBox("%s - Loading Exception Error (%s) File. ", tag.c_str(), path.c_str());
    }
    return loaded;
}
}
