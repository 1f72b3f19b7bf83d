unit ContinuationLines;

interface

uses
  System.SysUtils
  {$IFDEF USE_JSON}
  , System.JSON
  {$ENDIF}
  , System.Classes;

const
  Sql = 'SELECT *' + sLineBreak +
      ' FROM T;';
  Answer: Integer =
      42;
  Limit = 10;

type
  TProc = reference to procedure(A: Integer)
      of object;
  TFunc =
      function(A: Integer): Integer;

  TKind = (kA, kB);

  TVariant = record
    case Kind: TKind of
    kA:
        (I: Integer);
    kB: (S: Single);
  end;

  IService = interface
    ['{6F1E3C52-8A35-4C1B-9E7B-0D4E1A2B3C4D}']
    procedure Run;
  end;

  TServer = class(TInterfacedObject, IService)
  private
    [Weak]
    FOwner: TServer;
    FBar: Integer;
  public
    function Bar(const A: Integer)
        : Boolean;
    function Baz(const A: Integer):
        Boolean;
    procedure Run;
        overload;
    property Value: Integer read FBar
        write FBar default 0;
    property Owner: TServer read FOwner;
  end;

var
  Grid: array[0..1] of
      Integer;

implementation

function TServer.Bar(const A: Integer)
    : Boolean;
var
  Builder: TBuilder;
begin
  Server
      .Use(A)
      .Use(Limit);
  Run(procedure
      begin
        Result := Builder
            .WithA
            .WithB;
      end);
  if A > 0 then
      Result := True
  else
      Result := False;
  case A of
    1:
      Run;
    2: Exit;
  end;
end;

function TServer.Baz(const A: Integer):
    Boolean;
begin
  Result := A <> 0;
end;

procedure TServer.Run;
begin
end;

end.
