unit Inventory;

{$MODE delphi}

interface

uses
  SysUtils,
  Classes,
  Generics.Collections;

type
  TItemKind = (ikTool, ikPart, ikService);

  TItem = class
  private
    FName: string;
    FPrice: Currency;
    FKind: TItemKind;
    procedure SetPrice(const Value: Currency);
  public
    constructor Create(const AName: string; APrice: Currency);
    function Describe: string; virtual;
    property Name: string read FName;
    property Price: Currency read FPrice write SetPrice;
    property Kind: TItemKind read FKind write FKind default ikPart;
  end;

  TStock<T: class> = class
  private
    FItems: TObjectList<T>;
  public
    constructor Create;
    destructor Destroy; override;
    procedure ForEach(const AProc: TProc<T>);
    function Count: Integer;
  end;

implementation

const
  CMaxPrice = 10000;

constructor TItem.Create(const AName: string; APrice: Currency);
begin
  inherited Create;
  FName := AName;
  SetPrice(APrice);
end;

procedure TItem.SetPrice(const Value: Currency);
begin
  if (Value < 0) or (Value > CMaxPrice) then
    raise EArgumentException.CreateFmt('Bad price: %m', [Value]);
  FPrice := Value;
end;

function TItem.Describe: string;
begin
  case FKind of
    ikTool:
      Result := 'tool';
    ikPart: begin
      Result := 'part';
      if FPrice > 100 then
        Result := Result + ' (expensive)';
    end;
    else
      Result := 'service';
  end;
  Result := Format('%s: %s', [FName, Result]);
end;

constructor TStock<T>.Create;
begin
  inherited Create;
  FItems := TObjectList<T>.Create(True);
end;

destructor TStock<T>.Destroy;
begin
  FItems.Free;
  inherited;
end;

procedure TStock<T>.ForEach(const AProc: TProc<T>);
var
  Item: T;
begin
  for Item in FItems do
    try
      AProc(Item);
    except
      on E: EAbort do
        Exit;
      on E: Exception do
        begin
          {$IFDEF DEBUG}
          WriteLn(E.Message);
          {$ELSE}
          raise;
          {$ENDIF}
        end;
    end;
end;

function TStock<T>.Count: Integer;
begin
  Result := FItems.Count;
end;

function Checksum(const Data: array of Byte): Cardinal;
var
  I: Integer;
begin
  Result := 0;
  for I := Low(Data) to High(Data) do
    Result := (Result shl 1) xor Data[I];
end;

procedure Report(Stock: TStock<TItem>);
var
  Total: Currency;
begin
  Total := 0;
  Stock.ForEach(
    procedure(Item: TItem)
    begin
      Total := Total + Item.Price;
      WriteLn(Item.Describe);
    end);
  WriteLn('Total: ', Total: 0: 2);
end;

{$IFDEF CPUX86}

function Swap32(Value: Cardinal): Cardinal;
begin
  Result := (Value shr 24) or ((Value shr 8) and $FF00) or
    ((Value shl 8) and $FF0000) or (Value shl 24);
end;
{$ENDIF}

initialization
  Randomize;

end.
