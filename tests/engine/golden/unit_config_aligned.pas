unit AppConfig;

interface

type
  TLogLevel = (llDebug, llInfo, llWarning, llError);
  TPort = 1..65535;
  TNameList = array of string;

  TServerConfig = record
    Host   :string;
    Port: TPort;
    UseTls: Boolean;
    Timeout: Cardinal; // milliseconds
    Level: TLogLevel; // lowest level written
  end;

  TConfigStore = class
  private
    FConfig: TServerConfig;
    FFileName: string;
    FDirty: Boolean;
  public
    constructor Create(const AFileName: string;
      AReadOnly: Boolean;
      ADefaultConfig: TServerConfig);
    procedure Save;
    property Config: TServerConfig read FConfig write FConfig;
    property FileName: string read FFileName;
    property Dirty: Boolean read FDirty;
  end;

const
  CDefaultPort = 8080;
  CMaxConnections = 256;
  CAppName = 'ledger';

  CLevelNames: array[TLogLevel] of string = ('debug', 'info', 'warning', 'error');

var
  GStore: TConfigStore;
  GVerbose: Boolean = False;

implementation

uses
  SysUtils, IniFiles;

constructor TConfigStore.Create(const AFileName: string;
  AReadOnly: Boolean;
  ADefaultConfig: TServerConfig);
begin
  inherited Create;
  FFileName := AFileName;
  FConfig:=ADefaultConfig;
  FDirty := False;
end;

procedure TConfigStore.Save;
var
  Ini: TIniFile;
  Section: string;
begin
  Section := 'server';
  Ini := TIniFile.Create(FFileName);
  try
    Ini.WriteString(Section, 'host', FConfig.Host); // where to listen
    Ini.WriteInteger(Section, 'port', FConfig.Port); // TCP port
    Ini.WriteBool(Section, 'tls', FConfig.UseTls); // encrypt
    Ini.WriteString(Section, 'level', CLevelNames[FConfig.Level]);
    FDirty := False;
  finally
    Ini.Free;
  end;
end;

end.
