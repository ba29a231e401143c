#include "MultimediaInfo.h"

#include "UnknownText.h"
#include "WaveSource.h"

namespace {

const uint32_t kPitchBit = 0x1;
const uint32_t kVolumeBit = 0x4;
// The platform's product-name field holds 31 characters and a terminator.
const size_t kProductNameLength = 31;

}  // namespace

MultimediaInfo::MultimediaInfo(const SysInfoSources& sources) : m_sources(sources.Completed())
{
    Refresh();
}

MultimediaInfo::~MultimediaInfo() = default;

void MultimediaInfo::Refresh()
{
    WaveSource& source = *m_sources.wave;
    const uint32_t devices = source.GetNumDevs();
    m_hasWaveOutput = devices > 0;
    if (devices == 0)
        return;
    WaveOutCaps caps;
    if (!source.GetDevCaps(0, caps))
        return;
    m_productName = caps.productName.substr(0, kProductNameLength);
    m_pitchControl = (caps.support & kPitchBit) != 0;
    m_volumeControl = (caps.support & kVolumeBit) != 0;
    // A platform without manufacturer ids names the maker itself.
    m_manufacturer = caps.manufacturerName.empty() ? ManufacturerName(caps.manufacturerId) : caps.manufacturerName;
}

bool MultimediaInfo::HasWaveOutput() const { return m_hasWaveOutput; }
bool MultimediaInfo::HasPitchControl() const { return m_pitchControl; }
bool MultimediaInfo::HasVolumeControl() const { return m_volumeControl; }
std::string MultimediaInfo::GetManufacturer() const { return m_manufacturer; }
std::string MultimediaInfo::GetProductName() const { return m_productName; }

void MultimediaInfo::Assign(const MultimediaInfo& other)
{
    m_hasWaveOutput = other.m_hasWaveOutput;
    m_pitchControl = other.m_pitchControl;
    m_volumeControl = other.m_volumeControl;
    m_manufacturer = other.m_manufacturer;
    m_productName = other.m_productName;
}

std::string MultimediaInfo::ManufacturerName(uint16_t id)
{
    switch (id) {
    case 1:
        return "Microsoft Corporation";
    case 2:
        return "Creative Labs, Inc";
    case 3:
        return "Media Vision, Inc.";
    case 4:
        return "Fujitsu Corp.";
    case 20:
        return "Artisoft, Inc.";
    case 21:
        return "Turtle Beach, Inc.";
    case 22:
        return "IBM Corporation";
    case 23:
        return "Vocaltec LTD.";
    case 24:
        return "Roland";
    case 25:
        return "DSP Solutions, Inc.";
    case 26:
        return "NEC";
    case 27:
        return "ATI";
    case 28:
        return "Wang Laboratories, Inc";
    case 29:
        return "Tandy Corporation";
    case 30:
        return "Voyetra";
    case 31:
        return "Antex Electronics Corporation";
    case 32:
        return "ICL Personal Systems";
    case 33:
        return "Intel Corporation";
    case 34:
        return "Advanced Gravis";
    case 35:
        return "Video Associates Labs, Inc.";
    case 36:
        return "InterActive Inc";
    case 37:
        return "Yamaha Corporation of America";
    case 38:
        return "Everex Systems, Inc";
    case 39:
        return "Echo Speech Corporation";
    case 40:
        return "Sierra Semiconductor Corp";
    case 41:
        return "Computer Aided Technologies";
    case 42:
        return "APPS Software International";
    case 43:
        return "DSP Group, Inc";
    case 44:
        return "microEngineering Labs";
    case 45:
        return "Computer Friends, Inc.";
    case 46:
        return "ESS Technology";
    case 47:
        return "Audio, Inc.";
    case 48:
        return "Motorola, Inc.";
    case 49:
        return "Canopus, co., Ltd.";
    case 50:
        return "Seiko Epson Corporation";
    case 51:
        return "Truevision";
    case 52:
        return "Aztech Labs, Inc.";
    case 53:
        return "Videologic";
    case 54:
        return "SCALACS";
    case 55:
        return "Korg Inc.";
    case 56:
    case 74:
        return "Audio Processing Technology";
    case 57:
        return "Integrated Circuit Systems, Inc.";
    case 58:
        return "Iterated Systems, Inc.";
    case 59:
        return "Metheus";
    case 60:
        return "Logitech, Inc.";
    case 61:
        return "Winnov, Inc.";
    case 62:
        return "NCR Corporation";
    case 63:
        return "EXAN";
    case 64:
        return "AST Research Inc.";
    case 65:
        return "Willow Pond Corporation";
    case 66:
        return "Sonic Foundry";
    case 67:
        return "Vitec Multimedia";
    case 68:
        return "MOSCOM Corporation";
    case 69:
        return "Silicon Soft, Inc.";
    case 73:
        return "Supermac";
    case 76:
        return "Speech Compression";
    case 77:
        return "Ahead, Inc.";
    case 78:
        return "Dolby Laboratories";
    case 79:
        return "OKI";
    case 80:
        return "AuraVision Corporation";
    case 81:
        return "Ing C. Olivetti & C., S.p.A.";
    case 82:
        return "I/O Magic Corporation";
    case 83:
        return "Matsushita Electric Industrial Co., LTD.";
    case 84:
        return "Control Resources Limited";
    case 85:
        return "Xebec Multimedia Solutions Limited";
    case 86:
        return "New Media Corporation";
    case 87:
        return "Natural MicroSystems";
    case 88:
        return "Lyrrus Inc.";
    case 89:
        return "Compusic";
    case 90:
        return "OPTi Computers Inc.";
    case 91:
        return "Adlib Accessories Inc.";
    case 92:
        return "Compaq Computer Corp.";
    case 93:
        return "Dialogic Corporation";
    case 94:
        return "InSoft, Inc.";
    case 95:
        return "M.P. Technologies, Inc.";
    case 96:
        return "Weitek";
    case 97:
        return "Lernout & Hauspie";
    case 98:
        return "Quanta Computer Inc.";
    case 99:
        return "Apple Computer, Inc.";
    case 100:
        return "Digital Equipment Corporation";
    case 101:
        return "Mark of the Unicorn";
    case 102:
        return "Workbit Corporation";
    case 103:
        return "Ositech Communications Inc.";
    case 104:
        return "miro Computer Products AG";
    case 105:
        return "Cirrus Logic";
    case 106:
        return "ISOLUTION  B.V.";
    case 107:
        return "Horizons Technology, Inc";
    case 108:
        return "Computer Concepts Ltd";
    case 109:
        return "Voice Technologies Group, Inc.";
    case 110:
        return "Radius";
    case 111:
        return "Rockwell International";
    case 113:
        return "Opcode Systems";
    case 114:
        return "Voxware Inc";
    case 115:
        return "Northern Telecom Limited";
    case 116:
        return "APICOM";
    case 117:
        return "Grande Software";
    case 118:
        return "ADDX";
    case 119:
        return "Wildcat Canyon Software";
    case 120:
        return "Rhetorex Inc";
    case 121:
        return "Brooktree Corporation";
    case 125:
        return "ENSONIQ Corporation";
    case 126:
        return "///FAST Multimedia AG";
    case 127:
        return "NVidia Corporation";
    case 128:
        return "OKSORI Co., Ltd.";
    case 129:
        return "DiAcoustics, Inc.";
    case 130:
        return "Gulbransen, Inc.";
    case 131:
        return "Kay Elemetrics, Inc.";
    case 132:
        return "Crystal Semiconductor Corporation";
    case 133:
        return "Splash Studios";
    case 134:
        return "Quarterdeck Corporation";
    case 135:
        return "TDK Corporation";
    case 136:
        return "Digital Audio Labs, Inc.";
    case 137:
        return "Seer Systems, Inc.";
    case 138:
        return "PictureTel Corporation";
    case 139:
        return "AT&T Microelectronics";
    case 140:
        return "Osprey Technologies, Inc.";
    case 141:
        return "Mediatrix Peripherals";
    case 142:
        return "SounDesignS M.C.S. Ltd.";
    case 143:
        return "A.L. Digital Ltd.";
    case 144:
        return "Spectrum Signal Processing, Inc.";
    case 145:
        return "Electronic Courseware Systems, Inc.";
    case 146:
        return "AMD";
    case 147:
        return "Core Dynamics";
    case 148:
        return "CANAM Computers";
    case 149:
        return "Softsound, Ltd.";
    case 150:
        return "Norris Communications, Inc.";
    case 151:
        return "Danka Data Devices";
    case 152:
        return "EuPhonics";
    case 153:
        return "Precept Software, Inc.";
    case 154:
        return "Crystal Net Corporation";
    case 155:
        return "Chromatic Research, Inc";
    case 156:
        return "Voice Information Systems, Inc";
    case 157:
        return "Vienna Systems";
    case 158:
        return "Connectix Corporation";
    case 159:
        return "Gadget Labs LLC";
    case 160:
        return "Frontier Design Group LLC";
    case 161:
        return "Viona Development GmbH";
    case 162:
        return "Casio Computer Co., LTD";
    case 163:
        return "Diamond Multimedia";
    case 164:
        return "S3";
    case 172:
        return "Fraunhofer";
    default:
        return kUnknownText;
    }
}
