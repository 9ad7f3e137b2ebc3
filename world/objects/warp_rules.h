#pragma once
// The warp rules ("\\Warps\\MoveReq.xml", "\\Warps\\MoveLevel.xml").
// TODO(build): the rules and their loaders come with the warps of the world objects.

struct OBJECT_DATA;

class CMoveCommand
{
public:
    // whether a warp may start on the map
    static bool IsWarpAllowedOnMap(int map);
    // whether the destination map's equipment rule lets the user in
    static bool CheckDestinationItems(OBJECT_DATA* lpObj, int map);
    // warps the user by the warp list entry with all its checks and costs
    static void WarpByNumber(OBJECT_DATA* lpObj, int warp);
    // `EventIconNotifyMoveCost` of the warp list: the zen of the move-window kinds 2-7
    static int EventIconNotifyMoveCost();
};
