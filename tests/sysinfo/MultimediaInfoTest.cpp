#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "FakeMachine.h"
#include "MultimediaInfo.h"

namespace {

TEST(Audio, NoDevice)
{
    FakeMachine machine;
    machine.wave.devices = 0;
    const MultimediaInfo audio(machine.Sources());
    EXPECT_FALSE(audio.HasWaveOutput());
    EXPECT_FALSE(audio.HasPitchControl());
    EXPECT_FALSE(audio.HasVolumeControl());
    EXPECT_EQ("", audio.GetManufacturer());
    EXPECT_EQ("", audio.GetProductName());
    EXPECT_TRUE(machine.wave.askedDevices.empty());
}

TEST(Audio, CapabilitiesQueryFailing)
{
    FakeMachine machine;
    machine.wave.devices = 3;
    machine.wave.capsWork = false;
    const MultimediaInfo audio(machine.Sources());
    EXPECT_TRUE(audio.HasWaveOutput());
    EXPECT_FALSE(audio.HasPitchControl());
    EXPECT_FALSE(audio.HasVolumeControl());
    EXPECT_EQ("", audio.GetManufacturer());
    EXPECT_EQ("", audio.GetProductName());
}

TEST(Audio, FirstDeviceOnly)
{
    FakeMachine machine;
    machine.wave.devices = 4;
    const MultimediaInfo audio(machine.Sources());
    EXPECT_EQ(std::vector<uint32_t>{0}, machine.wave.askedDevices);
    EXPECT_EQ("Creative Labs, Inc", audio.GetManufacturer());
    EXPECT_EQ("SB Live! Wave Device", audio.GetProductName());
}

TEST(Audio, SupportBits)
{
    const struct {
        uint32_t support;
        bool pitch, volume;
    } cases[] = {{0x5, true, true}, {0x2, false, false}, {0x1, true, false}, {0x4, false, true},
                 {0xFFFFFFFAu, false, false}, {0xFFFFFFFFu, true, true}};
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.wave.caps.support = c.support;
        const MultimediaInfo audio(machine.Sources());
        EXPECT_EQ(c.pitch, audio.HasPitchControl()) << c.support;
        EXPECT_EQ(c.volume, audio.HasVolumeControl()) << c.support;
    }
}

TEST(Audio, RefreshWithoutDeviceChangesOnlyTheFlag)
{
    FakeMachine machine;
    machine.wave.caps.support = 0x5;
    MultimediaInfo audio(machine.Sources());
    machine.wave.devices = 0;
    audio.Refresh();
    EXPECT_FALSE(audio.HasWaveOutput());
    EXPECT_TRUE(audio.HasPitchControl());
    EXPECT_EQ("SB Live! Wave Device", audio.GetProductName());
}

TEST(Audio, ProductNameAndPlatformManufacturer)
{
    FakeMachine machine;
    machine.wave.caps.productName = "ALC1220 Analog with a name longer than thirty-one";
    machine.wave.caps.manufacturerId = 0;
    machine.wave.caps.manufacturerName = "HDA-Intel";
    const MultimediaInfo audio(machine.Sources());
    EXPECT_EQ("ALC1220 Analog with a name long", audio.GetProductName());
    EXPECT_EQ("HDA-Intel", audio.GetManufacturer());
    machine.wave.caps.manufacturerName.clear();
    EXPECT_EQ("Unknown", MultimediaInfo(machine.Sources()).GetManufacturer());
}

TEST(Audio, ManufacturerIdsOfTheDevice)
{
    const std::map<uint16_t, std::string> cases = {
        {1, "Microsoft Corporation"},   {2, "Creative Labs, Inc"},       {33, "Intel Corporation"},
        {48, "Motorola, Inc."},         {49, "Canopus, co., Ltd."},      {56, "Audio Processing Technology"},
        {74, "Audio Processing Technology"}, {106, "ISOLUTION  B.V."},   {126, "///FAST Multimedia AG"},
        {127, "NVidia Corporation"},    {172, "Fraunhofer"},             {0, "Unknown"},
        {5, "Unknown"},                 {19, "Unknown"},                 {112, "Unknown"},
        {165, "Unknown"},               {171, "Unknown"},                {200, "Unknown"},
        {65535, "Unknown"}};
    for (const auto& c : cases) {
        FakeMachine machine;
        machine.wave.caps.manufacturerId = c.first;
        EXPECT_EQ(c.second, MultimediaInfo(machine.Sources()).GetManufacturer()) << c.first;
    }
}

// The published list, kept beside the tests: every listed id gives its name, every other id "Unknown".
TEST(Audio, EveryManufacturerIdOfThePublishedList)
{
    std::ifstream file(SYSINFO_TEST_DATA "/mm-manufacturers.tsv");
    ASSERT_TRUE(file) << "missing list";
    std::map<unsigned, std::string> names;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        ASSERT_NE(std::string::npos, tab);
        names[static_cast<unsigned>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    ASSERT_EQ(142u, names.size());
    for (unsigned id = 0; id <= 0xFFFF; ++id) {
        const auto found = names.find(id);
        const std::string expected = found == names.end() ? "Unknown" : found->second;
        ASSERT_EQ(expected, MultimediaInfo::ManufacturerName(static_cast<uint16_t>(id))) << id;
    }
}

TEST(Audio, Assign)
{
    FakeMachine machine;
    machine.wave.caps.support = 0x1;
    const MultimediaInfo source(machine.Sources());
    FakeMachine silent;
    silent.wave.devices = 0;
    MultimediaInfo target(silent.Sources());
    target.Assign(source);
    EXPECT_TRUE(target.HasWaveOutput());
    EXPECT_TRUE(target.HasPitchControl());
    EXPECT_FALSE(target.HasVolumeControl());
    EXPECT_EQ("Creative Labs, Inc", target.GetManufacturer());
    EXPECT_EQ("SB Live! Wave Device", target.GetProductName());
}

}  // namespace
