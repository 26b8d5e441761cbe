/*
 * Checks the static parameter tables and the keyword converters that turn configuration text into
 * enumerators and back. The information records are reached by using the identifier as an index,
 * while the key table is searched by name, so the tests also compare the two with each other. The
 * converters match exactly, without regard for similar case or spacing.
 */
#include "attitude/config/ConfigHandler.h"
#include "attitude/config/HixKeywords.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sims::ConfigDefinitions;
using namespace utils::hixUtils;

TEST(ParameterTable, InformationRecordsAreInIdentifierOrder) {
  // Code that indexes the list by identifier gets the wrong record as soon as one entry is out of
  // place, so a new parameter needs its record at the matching position.
  for (int id = 0; id < PID_TOTAL; ++id) {
    EXPECT_EQ(ParameterInfoListData[id].id, id);
    EXPECT_LT(std::strlen(ParameterInfoListData[id].description), 80u);
  }
  const ParameterInfo_s& percent = ParameterInfoListData[PID_SE_SUNREFPERCENT];
  // A bound comes with a flag of its own, which tells a real limit from a field that was merely
  // left at its default.
  EXPECT_TRUE(percent.minDoubleDefined && percent.maxDoubleDefined);
  EXPECT_EQ(percent.maxDouble, 100.0);
  EXPECT_TRUE(ParameterInfoListData[PID_ER_MAXNROFMESSAGES].minIntDefined);
  EXPECT_FALSE(ParameterInfoListData[PID_AC_HGAELANGMIN].minDoubleDefined);
  EXPECT_STREQ(ParameterInfoListData[PID_SC_INERTIA].unit, "kg*m^2");
  EXPECT_STREQ(ParameterInfoListData[PID_AC_RW_WMM_GGT_METHOD].description,
               "Gravity Gradient Torque Method: SINGLE_BODY (Default), HILL_SPHERE");
}

TEST(ParameterTable, KeyTableHoldsEveryParameterAndTotal) {
  const auto table = getParameters();
  // The count includes PID_TOTAL, so it goes up by one with each parameter added.
  ASSERT_EQ(table.size(), 92u);
  EXPECT_EQ(table.begin()->first, "PID_AC_CHECKTIMESTEP");
  EXPECT_EQ(table.rbegin()->first, "PID_TOTAL");
  for (const auto& [key, entry] : table) {
    EXPECT_EQ(key, entry.name);
    // The records run from 0 to PID_TOTAL - 1, so the end marker must not be used as an index.
    if (entry.id != PID_TOTAL) {
      EXPECT_EQ(entry.type, ParameterInfoListData[entry.id].type) << key;
    }
  }
  EXPECT_EQ(table.at("PID_AC_HGASHADEMASK").defaultValue, "0.0, 0.0");
  EXPECT_EQ(table.at("PID_AG_GENCKDATATYPE").defaultValue, "");
}

TEST(ParameterTable, KeyLookupIsExact) {
  // For this parameter the key and the label differ: the label says TARGET where the key says TGT,
  // so the label cannot be parsed back.
  EXPECT_FALSE(strToParamID("PID_AC_RW_WMM_GGT_TARGET_OBJ"));
  EXPECT_EQ(strToParamID("PID_AC_RW_WMM_GGT_TGT_OBJ"), PID_AC_RW_WMM_GGT_TGT_OBJ);
  EXPECT_EQ(sims::ConfigHandler::getParameterLabel(PID_AC_RW_WMM_GGT_TGT_OBJ), "PID_AC_RW_WMM_GGT_TARGET_OBJ");
  EXPECT_FALSE(strToParamID("pid_er_maxnrofmessages"));
  EXPECT_EQ(strToParamID("PID_TOTAL"), PID_TOTAL);
  EXPECT_EQ(strToParamType("PT_TOTAL"), PT_TOTAL);
  EXPECT_EQ(strToParamType("PT_MASK"), PT_MASK);
  EXPECT_FALSE(strToParamType("pt_mask"));
  EXPECT_EQ(sims::ConfigHandler::getParameterTypeLabel(PT_MATRW), "PT_MATRW");
}

TEST(Keywords, ConvertersAreExactLookups) {
  // The result is checked before it is dereferenced below, since reading an empty optional is
  // undefined.
  ASSERT_TRUE(strToSlewPath("NORMAL TO X AVOID +Y"));
  EXPECT_EQ(*strToSlewPath("NORMAL TO X AVOID +Y"), SP_NORMAL_TO_X_AVOID_PY);
  EXPECT_FALSE(strToSlewPath("NORMAL TO X  AVOID +Y"));
  EXPECT_FALSE(strToSlewPath("normal to x avoid +y"));
  EXPECT_EQ(*strToSlewPath("SUNLINEPX"), SP_SUN_LINE_PX);
  EXPECT_FALSE(strToSlewPath("sunLinePX"));
  EXPECT_EQ(*strToSlewFit("3SEGMENT"), SF_3SEGMENT);
  EXPECT_EQ(*strToMessageSeverity("MS_WARNING"), sims::MessageDefinitions::MS_WARNING);
  EXPECT_EQ(*strToMission("ZORIX"), MISSION_ZORIX);
  EXPECT_FALSE(strToMission("ZAV"));
  EXPECT_EQ(*strToProfileOption("ALL"), sims::AttitudeDefinitions::PO_ALL);
  EXPECT_EQ(*strToRelPosition("BETWEEN"), sims::AttitudeDefinitions::RP_BETWEEN);
  EXPECT_EQ(*strToRelFitting("STRETCH_BOTH"), sims::AttitudeDefinitions::RF_STRETCH_BOTH);

  // These two converters return plain numbers and signal an unknown keyword with -1 instead of an
  // empty optional.
  EXPECT_EQ(strToRefBody("EARTH"), 4);
  EXPECT_EQ(strToRefBody("Earth"), -1);
  EXPECT_EQ(strToFrameType("ECL"), 1);
  EXPECT_EQ(strToFrameType("J2000"), -1);

  EXPECT_EQ(messageSeverityToStr(sims::MessageDefinitions::MS_WARNING), "MS_WARNING");
  // A value outside the enumeration yields an empty text rather than an error.
  EXPECT_EQ(messageSeverityToStr(static_cast<sims::MessageDefinitions::MessageSeverity_e>(9)), "");
  EXPECT_EQ(checkingStatusToStr(2), "CHECKED_ERROR");
}
