unit DirectivesRegionNesting;

interface

uses
  Classes,
  {$IFDEF FPC}
  Interfaces,
  {$ENDIF FPC}
  SysUtils;

{$IFDEF FPC}
  {$PACKRECORDS C}
  {$IFNDEF NO_SMART_LINK}
    {$SMARTLINK ON}
  {$ENDIF}
{$ENDIF}

const
  Limit = 10;

type
  TFirst = Integer;
  {$IFDEF FPC}
  TSecond = Int64;
  {$ENDIF}
  TThird = Byte;

implementation

procedure TestOne(a, b: Integer);
begin
end;

procedure Run(curl, x: Pointer);
begin
  if Assigned(curl) then
    begin
      if Assigned(x) then
        begin
          TestOne({$IFDEF A}
            1, 2
            {$ELSE}
            3, 4
            {$ENDIF});
          if {$IFNDEF S}
            (curl = nil) or
            {$ENDIF S}
            not Assigned(x) then
            Exit;
        end;
    end;
end;

end.
